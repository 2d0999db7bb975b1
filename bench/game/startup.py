#!/usr/bin/python3
"""Start-up benchmark of the optimised game, measured from outside.

Starts the game several times under an Xvfb of its own with Mesa's software
renderer, at 640 x 480 and the default quality (what a first start chooses),
and measures, from the moment the process is started:
  - window:   the window is mapped,
  - picture:  the first picture (the loading picture) is on screen,
  - menu:     the main menu (its sky background) is on screen,
the processor time the game used until the menu (menu_cpu, all threads), the
time from Enter ("Start New Game") to the run's first picture (run_start: the
programs of play are compiled then, a long freeze on a first start, and the
pictures only a run draws are decoded and made), and
the peak resident memory (VmHWM) after some seconds in the menu, split into
the game's own memory (RssAnon) and mapped files such as the libraries
(RssFile), and after some seconds of a run started with Enter ("Start New
Game").

The first start has an empty HOME (no settings, and Mesa's shader cache in
~/.cache empty). Warm runs start again with that HOME, as a player's next start
does, with the disk cache filled. Cold runs also use that HOME but first
push the game's files out of the page cache: through /proc/sys/vm/drop_caches
when that may be written, else by evicting the binary, its libraries, Mesa's
driver and the data folder file by file (posix_fadvise DONTNEED; pages other
processes hold mapped stay). The output says which one was used.

One more run with -debug prints the game's own breakdown ("Start-up: ..." lines).

Usage: bench/game/startup.py [--build DIR] [--runs N] [--cold-runs N] [--json FILE]
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gamerun import (Display, GameRun, copy_data, default_build,  # noqa: E402
                     load_average, menu_shown, picture_shown, wait_until)

GOALS = {"picture": 0.2, "menu": 1.0, "menu_peak_mb": 150, "run_peak_mb": 150}


def libraries(binary):
    """The shared libraries the game and Mesa's software driver load."""
    found = set()
    candidates = [binary]
    for folder in ("/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/dri"):
        for name in ("swrast_dri.so", "kms_swrast_dri.so"):
            path = os.path.join(folder, name)
            if os.path.exists(path):
                candidates.append(path)
    for target in candidates:
        found.add(os.path.realpath(target))
        out = subprocess.run(["ldd", target], capture_output=True, text=True, timeout=30)
        for match in re.finditer(r"=> (/\S+)", out.stdout):
            found.add(os.path.realpath(match.group(1)))
    return sorted(found)


def evict(paths):
    """Pushes the files out of the page cache; returns how it was done."""
    try:
        subprocess.run(["sync"], timeout=60, check=False)
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
        return "drop_caches"
    except OSError:
        pass
    for top in paths:
        walk = [(top, [], [""])] if os.path.isfile(top) else os.walk(top)
        for root, _, files in walk:
            for name in files:
                path = os.path.join(root, name) if name else root
                try:
                    fd = os.open(path, os.O_RDONLY)
                except OSError:
                    continue
                try:
                    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
                finally:
                    os.close(fd)
    return "posix_fadvise"


def changed(before, after):
    """A tenth of a spread sample of the pixels differs clearly: the run replaced the menu."""
    step = 97
    differing = sum(1 for a, b in zip(after.rgb[::step], before.rgb[::step]) if abs(a - b) > 40)
    return differing > len(before.rgb[::step]) // 10


def measure(display, binary, data, home, menu_seconds, run_seconds, args=(), log_path=None):
    """One start: the times (s) and peak memory (MB); missing entries were not reached."""
    result = {}
    game = GameRun(display, binary, data, args=args, log_path=log_path, home=home)
    try:
        game.wait_window(timeout=30)
        result["window"] = game.seconds()
        width, height = game.size()

        def centre():
            return picture_shown(game.grab(width // 2 - 16, height // 2 - 16, 32, 32))
        wait_until(centre, 30, "the first picture", interval=0.001)
        result["picture"] = game.seconds()
        try:
            wait_until(lambda: menu_shown(game.grab()), 30, "the main menu", interval=0.005)
            result["menu"] = game.seconds()
            result["menu_cpu"] = game.cpu_seconds()
        except TimeoutError:
            return result
        time.sleep(menu_seconds)
        status = game.status()
        result["menu_peak_mb"] = status.get("VmHWM", 0) / 1024.0
        result["menu_anon_mb"] = status.get("RssAnon", 0) / 1024.0
        result["menu_file_mb"] = status.get("RssFile", 0) / 1024.0
        menu_picture = game.grab()
        game.key("Return")
        pressed = time.monotonic()
        try:
            wait_until(lambda: changed(menu_picture, game.grab()), 30, "the run's first picture",
                       interval=0.005)
            result["run_start"] = time.monotonic() - pressed
        except TimeoutError:
            pass
        time.sleep(max(0.0, run_seconds - (time.monotonic() - pressed)))
        result["run_peak_mb"] = game.memory_kb()[1] / 1024.0
        result["run_rss_mb"] = game.memory_kb()[0] / 1024.0
        run_picture = game.grab()
        result["run_changed"] = run_picture.rgb != menu_picture.rgb
        if not game.alive():
            result["error"] = "the game ended during the run (exit %s)" % game.process.returncode
    except (TimeoutError, RuntimeError) as problem:
        result["error"] = str(problem).splitlines()[0]
    finally:
        result["exit"] = game.close()
        result["errors"] = [line for line in game.output().splitlines()
                            if line.startswith("Error:")]
    return result


def summary(name, runs):
    rows = []
    for key, unit, scale in (("window", "s", 1), ("picture", "s", 1), ("menu", "s", 1),
                             ("menu_cpu", "s", 1), ("menu_peak_mb", "MB", 1),
                             ("menu_anon_mb", "MB", 1), ("menu_file_mb", "MB", 1),
                             ("run_start", "s", 1), ("run_peak_mb", "MB", 1)):
        values = [r[key] * scale for r in runs if key in r]
        if not values:
            rows.append("  %-13s not reached" % key)
            continue
        goal = GOALS.get(key)
        median = statistics.median(values)
        verdict = "" if goal is None else ("  goal <= %g: %s" % (goal, "met" if median <= goal else "MISSED"))
        rows.append("  %-13s median %7.3f %-2s  min %7.3f  max %7.3f  (%d runs)%s"
                    % (key, median, unit, min(values), max(values), len(values), verdict))
    print("%s:" % name)
    print("\n".join(rows))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=default_build(), help="the optimised build folder")
    parser.add_argument("--runs", type=int, default=5, help="warm runs")
    parser.add_argument("--cold-runs", type=int, default=3, help="cold runs")
    parser.add_argument("--menu-seconds", type=float, default=3.0)
    parser.add_argument("--run-seconds", type=float, default=10.0)
    parser.add_argument("--json", help="write every run's figures to this file")
    options = parser.parse_args()

    options.build = os.path.abspath(options.build)
    binary = os.path.join(options.build, "toruna")
    data = os.path.join(options.build, "data")
    if not os.path.exists(binary):
        print("no game binary at %s: run ./bench.sh (or build %s) first" % (binary, options.build))
        return 1
    print("start-up of %s on %d cores, load average %.2f %.2f %.2f"
          % (binary, os.cpu_count(), *load_average()))
    data = copy_data(data)
    report = {"load_before": load_average(), "warm": [], "cold": []}
    home = tempfile.mkdtemp(prefix="toruna-bench-home-")
    with Display() as display:
        report["first"] = [measure(display, binary, data, home, options.menu_seconds,
                                   options.run_seconds)]
        for _ in range(options.runs):
            report["warm"].append(measure(display, binary, data, home, options.menu_seconds,
                                          options.run_seconds))
        files = libraries(binary) + [data]
        for _ in range(options.cold_runs):
            report["cold_method"] = evict(files)
            report["cold"].append(measure(display, binary, data, home, options.menu_seconds,
                                          options.run_seconds))
        log = os.path.join(display.workdir, "debug.txt")
        measure(display, binary, data, home, 0.5, 0.5, args=["-debug"], log_path=log)
        with open(log, encoding="utf-8", errors="replace") as f:
            report["breakdown"] = [line.split("Start-up: ", 1)[1] for line in f
                                   if "Start-up: " in line]
    shutil.rmtree(os.path.dirname(data), ignore_errors=True)
    report["load_after"] = load_average()

    summary("first start (empty HOME)", report["first"])
    summary("warm (disk cache filled, HOME of the runs before)", report["warm"])
    if report["cold"]:
        summary("cold (page cache emptied by %s)" % report["cold_method"], report["cold"])
    print("where the time goes (one warm run with -debug, ms since the entry point):")
    for line in report["breakdown"]:
        print("  " + line.rstrip())
    problems = set()
    for run in report["first"] + report["warm"] + report["cold"]:
        if "error" in run:
            problems.add(run["error"])
        if run.get("exit") not in (0, None):
            problems.add("exit code %s" % run["exit"])
        if "run_changed" in run and not run["run_changed"]:
            problems.add("Enter in the menu did not change the picture")
        problems.update(run["errors"])
    for problem in sorted(problems):
        print("problem: " + problem)
    print("load average after: %.2f %.2f %.2f" % report["load_after"])
    if options.json:
        with open(options.json, "w") as f:
            json.dump(report, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
