"""What the generator benchmarks share: the best time of a few rounds and the
size of a written tree."""

import os
import time


def disk_size(root):
    """(files, bytes) of a folder tree."""
    files = total = 0
    for folder, _, names in os.walk(root):
        for n in names:
            files += 1
            total += os.path.getsize(os.path.join(folder, n))
    return files, total


def best_of(fn, rounds):
    """The shortest of rounds runs of fn, in seconds."""
    best = None
    for _ in range(rounds):
        start = time.perf_counter()
        fn()
        spent = time.perf_counter() - start
        best = spent if best is None else min(best, spent)
    return best
