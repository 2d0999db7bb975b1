#!/usr/bin/python3
"""Soak run: the game plays demo runs, one after another, for a long time while
its resident memory is sampled from outside.

The game starts with -debug and a fresh HOME whose settings make it start the
demo after one idle second in the main menu (GAME_TIME_TO_DEMOMODE_SECS 1); a
demo ends when the autopilot has lost every life, the menu comes back and the
next demo starts a second later. Every sample reads the resident memory (VmRSS)
and grabs a picture, to see that the game still draws something new. The
game's "Frames:" lines (-debug) say how many frames it drew and in which state:
two samples with the same picture count as a stall only when the game drew
--picture-frames frames or more of a run between them, so a slow game is not
taken for a frozen one; a game that draws no frame for five minutes is.

Between two samples the resident memory is also read every few seconds
(--probe), and each sample keeps the lowest reading since the one before: its
floor. The instant reading swings by some ten megabytes with where in a demo
run it falls (how much track and how many particles are alive, how long since
the game last handed free memory back), which hides or fakes growth of the
same size; the floor of each minute is what the game keeps.

Even the floors move by ten megabytes from minute to minute: a demo run's
track, entities and particles live in the heap and are freed when it ends, and
a minute holds two or three runs at different stages. So the figure that counts
is the growth over the run's later part (everything after --settle seconds, by
default the last 25 of 30 minutes) as the least-squares line through the
floors gives it (its slope times the part's length): a leak raises that line,
the swing does not. The last floor less the first, and the same figures for
the instant readings, are reported beside it. The run
fails when that growth is above --max-growth-mb, when the game printed error
lines, when it ended early or stopped drawing, or when it did not end cleanly
(exit code 0) when its window was closed. (The test build's short soak,
tests/Soak/soak_short_test.py, ten demo runs counted in frames that take some
minutes, compares the live heap instead, which only a sanitizer build counts.)

Usage: bench/game/soak.py [--minutes 30] [--size 640x480] [--build DIR]
       (or --binary FILE --data DIR for another build)
"""

import argparse
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gamerun import (Display, FrameLog, GameRun, copy_data, default_build,  # noqa: E402
                     load_average, slope)

# The longest a game may draw no frame before it counts as frozen: far more than
# a run's start takes on a busy machine.
NO_FRAME_SECONDS = 300


def soak(binary, data, seconds, every, settle, size, max_growth_mb, artifacts=None, env=None,
         log=print, probe=5.0, picture_frames=50):
    """Runs the soak; returns (passed, report dictionary). The growth counts from
    the first sample after `settle` seconds."""
    width, height = size

    def settled(sample):
        return sample["second"] >= settle

    settings = {
        "settings.j": {"GAME_TIME_TO_DEMOMODE_SECS": "1"},
        "settings.10Resolution": {"Resolution": "%d %d 8 8 8" % (width, height)},
    }
    report = {"samples": [], "problems": [], "load_before": load_average()}
    data = copy_data(data)
    with Display() as display:
        game = GameRun(display, binary, data, args=["-debug"], settings=settings, env=env)
        try:
            game.wait_window(timeout=120)
            frames = FrameLog(game.log_path)
            previous = None
            previous_frame = None
            stalls = []
            start = time.monotonic()
            next_sample = start
            next_probe = start
            floor = None
            while True:
                now = time.monotonic()
                if now >= next_probe and now < next_sample:
                    rss, _ = game.memory_kb()
                    if rss:
                        floor = rss if floor is None else min(floor, rss)
                    next_probe = now + probe
                if now < next_sample:
                    time.sleep(max(0.0, min(next_sample - now, next_probe - now, 1.0)))
                    if not game.alive():
                        break
                    frames.poll()
                    if frames.seconds_without_progress() > NO_FRAME_SECONDS:
                        report["problems"].append("the game drew no frame for %d s (the last was frame %d)"
                                                  % (NO_FRAME_SECONDS, frames.frames))
                        break
                    continue
                elapsed = now - start
                rss, peak = game.memory_kb()
                if not game.alive():
                    break
                floor = rss if floor is None else min(floor, rss)
                frames.poll()
                picture = game.grab()
                frame = (frames.frames, frames.state)
                moving = previous is None or picture.rgb != previous.rgb
                # The same picture is a stall only if a run went on for enough
                # frames in between: the menu may stand still, and a slow game
                # draws few frames.
                stalled = not moving and frame[1] == previous_frame[1] == "StateGame" and \
                    frame[0] - previous_frame[0] >= picture_frames
                previous = picture
                previous_frame = frame
                sample = {"second": round(elapsed, 1), "rss_mb": rss / 1024.0,
                          "floor_mb": floor / 1024.0,
                          "peak_mb": peak / 1024.0, "moving": moving, "frame": frame[0],
                          "load": load_average()[0], "cpu": game.cpu_seconds()}
                floor = None
                next_probe = now + probe
                if stalled:
                    stalls.append(elapsed)
                report["samples"].append(sample)
                log("%7.1f s  resident %7.1f MB  floor %7.1f MB  peak %7.1f MB  frame %6d  %s  load %.1f  "
                    "cpu %.1f s"
                    % (elapsed, sample["rss_mb"], sample["floor_mb"], sample["peak_mb"], frame[0],
                       "SAME PICTURE" if stalled else "drawing" if moving else "same picture, few frames",
                       sample["load"], sample["cpu"]))
                if elapsed >= seconds:
                    break
                next_sample += every
            if stalls:
                report["problems"].append(
                    "the picture did not change over %d frames or more of a run between %d pairs of "
                    "samples (at %s s)"
                    % (picture_frames, len(stalls), ", ".join("%.0f" % t for t in stalls[:10])))
            if artifacts and previous is not None:
                os.makedirs(artifacts, exist_ok=True)
                previous.save_png(os.path.join(artifacts, "soak-last.png"))
            if not game.alive():
                report["problems"].append("the game ended by itself (exit %s)"
                                          % game.process.returncode)
        finally:
            code = game.close(timeout=120)
            output = game.output()
            if artifacts:
                with open(os.path.join(artifacts, "soak-stdout.txt"), "w") as f:
                    f.write(output)
    shutil.rmtree(os.path.dirname(data), ignore_errors=True)
    report["exit"] = code
    report["errors"] = [line for line in output.splitlines() if line.startswith("Error:")]
    report["sanitizer"] = [line for line in output.splitlines()
                           if "Sanitizer" in line and ("ERROR" in line or "runtime error" in line)]
    if code != 0:
        report["problems"].append("exit code %s after the window was closed" % code)
    if report["errors"]:
        report["problems"].append("%d error lines, the first: %s"
                                  % (len(report["errors"]), report["errors"][0]))
    if report["sanitizer"]:
        report["problems"].append("sanitizer report: %s" % report["sanitizer"][0])

    later = [s for s in report["samples"] if settled(s)]
    if len(later) >= 2:
        report["window_seconds"] = later[-1]["second"] - later[0]["second"]
        report["slope_mb_per_minute"] = 60.0 * slope([(s["second"], s["floor_mb"]) for s in later])
        report["growth_mb"] = report["slope_mb_per_minute"] * report["window_seconds"] / 60.0
        report["floor_difference_mb"] = later[-1]["floor_mb"] - later[0]["floor_mb"]
        report["instant_slope_mb_per_minute"] = 60.0 * slope([(s["second"], s["rss_mb"]) for s in later])
        report["instant_difference_mb"] = later[-1]["rss_mb"] - later[0]["rss_mb"]
        if report["growth_mb"] > max_growth_mb:
            report["problems"].append(
                "resident memory (the floors' line) grew %.1f MB from %.0f s to %.0f s (bound %.1f MB)"
                % (report["growth_mb"], later[0]["second"], later[-1]["second"], max_growth_mb))
    elif not report["problems"]:
        report["problems"].append("too few samples after %.0f s to measure growth" % settle)
    report["load_after"] = load_average()
    return not report["problems"], report


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=default_build(), help="the optimised build folder")
    parser.add_argument("--binary", help="the game binary (default: <build>/toruna)")
    parser.add_argument("--data", help="the data folder (default: <build>/data)")
    parser.add_argument("--minutes", type=float, default=30.0)
    parser.add_argument("--every", type=float, default=60.0, help="seconds between samples")
    parser.add_argument("--probe", type=float, default=5.0,
                        help="seconds between the readings a sample's floor is taken from")
    parser.add_argument("--settle", type=float, default=None,
                        help="seconds before growth counts (default: a sixth of the run)")
    parser.add_argument("--size", default="640x480")
    parser.add_argument("--max-growth-mb", type=float, default=5.0)
    parser.add_argument("--picture-frames", type=int, default=50,
                        help="frames of a run after which the picture must have changed")
    parser.add_argument("--artifacts", help="folder for the last picture and the game's output")
    options = parser.parse_args()

    binary = os.path.abspath(options.binary or os.path.join(options.build, "toruna"))
    data = os.path.abspath(options.data or os.path.join(options.build, "data"))
    if not os.path.exists(binary):
        print("no game binary at %s: run ./bench.sh first" % binary)
        return 1
    seconds = options.minutes * 60.0
    settle = seconds / 6.0 if options.settle is None else options.settle
    width, height = (int(v) for v in options.size.lower().split("x"))
    print("soak of %s for %.1f minutes at %dx%d on %d cores, load average %.2f %.2f %.2f"
          % (binary, options.minutes, width, height, os.cpu_count(), *load_average()))
    passed, report = soak(binary, data, seconds, options.every, settle, (width, height),
                          options.max_growth_mb, options.artifacts, probe=options.probe,
                          picture_frames=options.picture_frames)
    if "growth_mb" in report:
        print("growth over the last %.1f minutes: %+.2f MB by the line through the floors "
              "(%+.3f MB per minute); last floor less the first %+.2f MB; instant readings: "
              "line %+.3f MB per minute, last less the first %+.2f MB"
              % (report["window_seconds"] / 60.0, report["growth_mb"],
                 report["slope_mb_per_minute"], report["floor_difference_mb"],
                 report["instant_slope_mb_per_minute"], report["instant_difference_mb"]))
        print("floors each sample (MB): " + " ".join(
            "%.0f:%.1f" % (s["second"] / 60.0, s["floor_mb"]) for s in report["samples"]))
    print("error lines: %d" % len(report["errors"]))
    for problem in report["problems"]:
        print("problem: " + problem)
    print("load average after: %.2f %.2f %.2f" % report["load_after"])
    print("PASSED" if passed else "FAILED")
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
