#!/usr/bin/python3
"""Launch benchmark of the real client, end to end.

Reports the launch-to-visible-frame time of the boot row (Marivel.exe on the
boot tree under Wine, until the probe sees its frame; median of five launches)
next to the launch-to-exit time of the probe's "state" command in the same
prefix and run (what Wine itself costs a process), the main login row's wall
time split at its milestones (launch, record 23, list GET, POST answered,
first Start click, record 21, record 32, record 12 answered, dialog drawn),
each also as a ratio to the boot row's launch-to-visible-frame time, the
main character-list row's phases (first frame to Start accepted, Start to
world list, world-select Enter to admission, admission to list answer, list
answer to screen checks passed) as ratios to the login row's wall time of the
same run, and the wall time of the whole "e2e" CTest label. Uses the build of build.sh (MRV_BUILD_ROOT, else
./build), 32-bit tree first when it has the e2e entries."""

import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import e2e  # noqa: E402
import login_stage  # noqa: E402
import select_stage  # noqa: E402

LAUNCHES = 5


def find_tree():
    build_root = os.environ.get("MRV_BUILD_ROOT", os.path.join(ROOT, "build"))
    for arch in ("win32", "win64"):
        config = os.path.join(build_root, arch, "tests", "e2e", "e2e.json")
        if os.path.exists(config):
            return os.path.join(build_root, arch), config
    return None, None


def measure_launches(config, out):
    """Five launches of the boot row in one prefix and display: seconds from
    launch to the first "state" that shows the frame, and every "state" time."""
    row = e2e.ROWS[0]
    launch = e2e.Launch(config, row, out)
    visible = []
    try:
        launch.start()
        for n in range(LAUNCHES):
            if n:
                launch.launched = time.monotonic()
                launch.client = launch.wine.start_program("Marivel.exe", [e2e.LAUNCH_TOKEN], launch.program,
                                                          launch.client_log)
            launch.wait_for("visible frame", e2e.FRAME_LIMIT_S, launch.visible_frame)
            visible.append(launch.elapsed())
            launch.client.kill()
            launch.client.wait()
            # The next launch starts once the frame has left the screen.
            while any(w["class"] == e2e.FRAME_CLASS for w in launch.probe("state")["windows"]):
                time.sleep(0.1)
    finally:
        launch.stop()
    return visible, list(launch.probe.seconds)


# The character-list row's phases: (name, from milestone, to milestone).
SELECT_PHASES = [
    ("first frame to Start accepted", "visible frame", "record 21"),
    ("Start to world list", "record 21", "record 32"),
    ("world-select Enter to admission", "game: world-select Enter", "admission"),
    ("admission to list answer", "admission", "game: list answer"),
    ("list answer to screen checks passed", "game: list answer", "game: screen checks passed"),
]


def select_phases(config, out, login_wall):
    """The main character-list row, each phase's wall time next to the wall
    time of the login stage's main row measured in the same run."""
    row = select_stage.ROWS[0]
    failure = None
    try:
        launch = select_stage.run_select_row(config, row, os.path.join(out, "select"))
        milestones = dict(launch.milestones)
    except e2e.CheckFailed as e:
        failure = e
        path = os.path.join(out, "select", "milestones.json")
        import json
        milestones = dict(json.load(open(path))) if os.path.exists(path) else {}
    for name, start, end in SELECT_PHASES:
        if start in milestones and end in milestones:
            wall = milestones[end] - milestones[start]
            print("e2e select row %-38s %6.2f s  (%.3f x login row wall %.1f s)"
                  % (name, wall, wall / login_wall, login_wall))
        else:
            print("e2e select row %-38s not reached" % name)
    if failure is not None:
        print("bench_e2e: FAILED: the character-list row: %s" % failure)
        return 1
    return 0


def main():
    tree, config_path = find_tree()
    if tree is None:
        print("bench_e2e: no e2e build found (run ./build.sh test first)")
        return 1
    import json
    with open(config_path) as f:
        config = json.load(f)
    out = os.path.join(config["work"], "bench")
    os.makedirs(out, exist_ok=True)
    try:
        visible, probe = measure_launches(config, os.path.join(out, "launches"))
    except e2e.CheckFailed as e:
        print("bench_e2e: FAILED: %s" % e)
        return 1
    frame_s = statistics.median(visible)
    probe_s = statistics.median(probe)
    print("e2e boot launch to visible frame: median %.2f s of %d (%s)"
          % (frame_s, len(visible), ", ".join("%.2f" % v for v in visible)))
    print("e2e probe 'state' launch to exit: median %.2f s of %d" % (probe_s, len(probe)))
    print("e2e ratio frame/probe: %.1f" % (frame_s / probe_s))
    started = time.monotonic()
    try:
        launch = login_stage.run_login_row(config, login_stage.ROWS[0], os.path.join(out, "login"))
    except e2e.CheckFailed as e:
        print("bench_e2e: FAILED: the login row: %s" % e)
        return 1
    login_wall = time.monotonic() - started
    for name, at in launch.milestones:
        print("e2e login row %-36s %6.2f s  (%.1f x boot frame)" % (name, at, at / frame_s))
    print("e2e login row wall time: %.1f s" % login_wall)
    if select_phases(config, out, login_wall) != 0:
        return 1
    start = time.monotonic()
    result = subprocess.run(["ctest", "-L", "e2e"], cwd=tree, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    wall = time.monotonic() - start
    summary = [l for l in result.stdout.decode("utf-8", "replace").splitlines() if "tests passed" in l]
    print("e2e label wall time: %.1f s (%s; ctest status %d)"
          % (wall, summary[0].strip() if summary else "no summary", result.returncode))
    print("e2e ratio label/probe: %.0f" % (wall / probe_s))
    return 0 if result.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
