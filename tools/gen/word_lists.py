"""Word lists of the name and word checkers: pairs of an index file and a word
file, each a language-variant file. Index: i32 header length, header, i32
longest word in characters, i32 count, u32 cumulative end offsets. Word file:
i32 header length, header, then the words as UTF-16 without terminator, every
byte scrambled by its position within its word."""

import struct

from constants import word_scramble, LANGUAGE_SLOT_COUNT
import envelope
import paths

NAME = "word_lists"

# (index file, word file) of the word checker, the name checker and the second word checker.
LISTS = {"words": (22, 23), "names": (24, 25), "words2": (31, 32)}
HEADER = b"Marivel word list"

SAMPLE_WORDS = {"words": ["BADWORD", "나쁜말"], "names": ["GM", "운영자"], "words2": ["FAKE"]}


def scrambled(word):
    data = word.encode("utf-16-le")
    return bytes(b ^ word_scramble(p) for p, b in enumerate(data))


def index_file(words, longest=None, ends=None, count=None):
    if ends is None:
        ends, total = [], 0
        for w in words:
            total += len(w.encode("utf-16-le"))
            ends.append(total)
    if longest is None:
        longest = max((len(w) for w in words), default=0)
    if count is None:
        count = len(ends)
    return (struct.pack("<i", len(HEADER)) + HEADER + struct.pack("<ii", longest, count)
            + struct.pack("<%dI" % len(ends), *ends))


def word_file(words):
    return struct.pack("<i", len(HEADER)) + HEADER + b"".join(scrambled(w) for w in words)


def in_slots(data, slots):
    return envelope.language_variant({s: data for s in slots})


def write(out, ctx, broken):
    scenario = getattr(ctx, "scenario", None)
    lists = scenario["word_lists"] if scenario is not None else SAMPLE_WORDS
    every_slot = range(LANGUAGE_SLOT_COUNT)
    for name, (index_no, words_no) in LISTS.items():
        words = lists[name]
        # The second word list is read in language slot 0 only.
        slots = [0] if name == "words2" else every_slot
        ctx.write_file(paths.path_of(index_no), in_slots(index_file(words), slots))
        ctx.write_file(paths.path_of(words_no), in_slots(word_file(words), slots))
    if broken:
        write_broken(ctx)


def write_broken(ctx):
    words = ["ONE", "TWO"]

    def put(name, data, rule=None):
        rel = "broken/wordlist_%s.bin" % name
        ctx.write_file(rel, in_slots(data, range(LANGUAGE_SLOT_COUNT)))
        if rule:
            ctx.note_broken(rel, rule)

    # The word file the broken indexes go with.
    put("words", word_file(words))
    put("longest_negative", index_file(words, longest=-1), "negative longest-word length")
    put("longest_huge", index_file(words, longest=0x7FFFFFFF), "huge longest-word length")
    put("ends_decreasing", index_file(words, ends=[6, 2]), "decreasing end offsets")
    put("count_huge", index_file(words, count=0x7FFFFFFF), "count past the end offsets")
    put("ends_past_words", index_file(words, longest=200, ends=[6, 12, 400]), "end offset past the word file")
    # The client searches words of up to 2,048 characters: one of 2,049 ends
    # the list even though the index's longest length admits it.
    bounds = ["ONE", "Y" * 2048, "X" * 2049, "TWO"]
    put("bounds_words", word_file(bounds))
    put("bounds_index", index_file(bounds), "word longer than 2,048 characters")
