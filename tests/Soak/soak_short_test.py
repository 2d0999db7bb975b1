"""Demo runs of the sanitizer build at 320 x 240, one after another: the game
keeps drawing, prints no error line, ends cleanly when its window is closed
(the leak checker finding nothing), and what it holds on its heap does not
grow from one run to the next.

The game runs with -debug and writes how many frames it drew (FrameReport):
at the first frame of every state, and every 25 frames, with the live heap,
the bytes its allocations hold as AddressSanitizer's allocator counts them.
The test counts play in those frames, never in seconds: each demo run is
ended by a key once it has drawn RUN_FRAMES frames, the menu starts the next
one a second later, and the live heap at the first frame of every run is
compared, a moment that is alike in every run (the run's scene was just made,
the last one is gone). Load does not move that figure: the sanitizer's
quarantine of freed blocks, its allocator's caches and the driver's threads
are not in it, as they are in the resident memory, which moves by tens of
megabytes with timing alone. LeakSanitizer at exit does not see memory that
stays reachable (a container that grows every frame and is freed at exit);
this does.

The first WARM_RUNS runs make what the game makes once (the first run's
pictures and programs) and hand back what loading used: their starts lie 1 to
12 MB above the later ones, so the comparison begins with the run after them.
The growth is the median of the slopes between every two compared starts, in
bytes per frame drawn between them (Theil and Sen's line: a steady rise moves
it fully, a few odd starts little); above MAX_GROWTH_PER_FRAME the test fails.

What that has to tell apart: inside a run the live heap swings by 4 to 9 MB as
the track's chunks are made and dropped and particles come and go, and a run's
start is mostly its lowest point. Most compared starts lie within 0.4 MB of
each other, quiet or busy, but about one in twelve holds 1.5 to 3.4 MB more
(a run's scene and first chunks are made at random). A leak of 4 KB a frame adds
1.5 MB a run (a run and its menu are some 390 frames) and shows as 4 to 4.4 KB
a frame; without it the figure has measured -733 to +158 bytes a frame on
quiet and busy machines (-174 to +158 over many runs on busy machines, and
-733 once).
Drawing eight starts from the starts measured so far, odd ones included, the
bound is passed without a leak in fewer than one draw in ten thousand, and
never missed with one; with six starts and a bound of 1 KB, as first tried,
one draw in a hundred and fifty failed.

The picture must change while a run plays: two pictures PICTURE_FRAMES
frames apart within one run that are the same fail the test. A game that
draws no frame at all for NO_FRAME_SECONDS, or does not get through its runs
before DEADLINE_SECONDS, fails too; both are far beyond what a busy machine
or two shared cores need, and together with closing the game they stay
within the test's time-out (tests/Soak/CMakeLists.txt).

Usage (ctest runs it without arguments): soak_short_test.py [--runs N]
[--warm-runs N] [--run-frames N]; the environment names the binary, the data
folder and the artifact folder as for every end-to-end test."""

import argparse
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench", "game"))

from gamerun import Display, FrameLog, GameRun, copy_data, load_average, slope  # noqa: E402

# Frames of a demo run before the test ends it with a key.
RUN_FRAMES = 300
# Runs whose start is not compared, and runs whose start is.
WARM_RUNS = 2
COMPARED_RUNS = 8
# The live heap's growth from run to run that fails the test, in bytes per
# frame. A leak of a frame's worth of drawing data, or of 4 KB appended to a
# container every frame, goes far beyond it; what one run makes and drops does
# not come near it.
MAX_GROWTH_PER_FRAME = 1536
# Frames between two pictures of a run that must differ.
PICTURE_FRAMES = 50
# A key that the menu and the game ignore but that ends a demo run.
END_DEMO_KEY = "Control_L"
# Frames after an unanswered key before it is pressed again.
KEY_AGAIN_FRAMES = 50

# Bounds on waiting, far beyond what a slow machine needs: beside eight busy
# loops on a machine busy with builds as well (load 26 to 31 on eight cores) the
# runs took 930 s, on two cores shared with two busy loops under 600 s.
# DEADLINE_SECONDS counts from the test's start, the X server's start and the
# window's wait included; after it come at most one key press (40 s), the
# closing (CLOSE_SECONDS and 10 s more to end it) and the X server's end
# (20 s): 2590 s in all, within the ctest time-out of 2700 s.
WINDOW_SECONDS = 240
NO_FRAME_SECONDS = 300
DEADLINE_SECONDS = 2400
CLOSE_SECONDS = 120

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "AddressSanitizer:DEADLYSIGNAL")

STATE_GAME = "StateGame"
STATE_MENU = "StateMainMenu"


def median_slope(points):
    """The median of the slopes between every two (x, y) points of different x
    (Theil and Sen's line): one odd point moves it little, a steady rise fully."""
    slopes = sorted((y2 - y1) / (x2 - x1) for i, (x1, y1) in enumerate(points)
                    for x2, y2 in points[i + 1:] if x2 != x1)
    if not slopes:
        return 0.0
    middle = len(slopes) // 2
    return slopes[middle] if len(slopes) % 2 else (slopes[middle - 1] + slopes[middle]) / 2.0


class Soak:
    def __init__(self, options):
        self.options = options
        self.runs = []          # one dictionary per demo run, see run_begins
        self.problems = []
        self.pictures = 0
        self.started = time.monotonic()

    def seconds(self):
        return time.monotonic() - self.started

    def run_begins(self, sample):
        self.runs.append({"start": sample["frame"], "live_kb": sample["live_kb"],
                          "low_kb": sample["live_kb"], "high_kb": sample["live_kb"],
                          "second": self.seconds(), "load": load_average()[0],
                          "menu": None, "menu_kb": None, "key": None, "picture": None,
                          "next_picture": sample["frame"] + PICTURE_FRAMES // 2})
        run = self.runs[-1]
        print("%7.1f s  run %2d begins at frame %6d  live heap %s  load %.1f"
              % (run["second"], len(self.runs), run["start"], kb(run["live_kb"]), run["load"]),
              flush=True)

    def read(self, log):
        for sample in log.poll():
            if sample["begins"] and sample["state"] == STATE_GAME:
                self.run_begins(sample)
            elif self.runs:
                run = self.runs[-1]
                if sample["begins"] and sample["state"] == STATE_MENU and run["menu"] is None:
                    run["menu"], run["menu_kb"] = sample["frame"], sample["live_kb"]
                elif sample["state"] == STATE_GAME and sample["live_kb"] is not None:
                    run["low_kb"] = min(run["low_kb"], sample["live_kb"])
                    run["high_kb"] = max(run["high_kb"], sample["live_kb"])

    def check_picture(self, game, log, run):
        """Two pictures of one run PICTURE_FRAMES frames apart must differ."""
        if log.frames < run["next_picture"]:
            return
        picture = game.grab()
        frame = log.frames
        self.pictures += 1
        if run["picture"] is not None and picture.rgb == run["picture"][1].rgb:
            self.problems.append("the picture did not change between frames %d and %d of the run "
                                 "that began at frame %d" % (run["picture"][0], frame, run["start"]))
            if self.options.artifacts:
                os.makedirs(self.options.artifacts, exist_ok=True)
                picture.save_png(os.path.join(self.options.artifacts, "soak-same-picture.png"))
        run["picture"] = (frame, picture)
        run["next_picture"] = frame + PICTURE_FRAMES

    def play(self, game):
        """Plays until the runs to compare have begun, or a problem stops it."""
        wanted = self.options.warm_runs + self.options.runs
        game.wait_window(timeout=WINDOW_SECONDS)
        print("%7.1f s  window shown, load %.1f" % (self.seconds(), load_average()[0]), flush=True)
        log = FrameLog(game.log_path)
        while True:
            self.read(log)
            if len(self.runs) >= wanted:
                return
            if not game.alive():
                self.problems.append("the game ended by itself (exit %s)" % game.process.returncode)
                return
            if log.seconds_without_progress() > NO_FRAME_SECONDS:
                self.problems.append("the game drew no frame for %d s (the last was frame %d)"
                                     % (NO_FRAME_SECONDS, log.frames))
                return
            if self.seconds() > DEADLINE_SECONDS:
                self.problems.append("%d of %d runs began in %d s (%d frames drawn)"
                                     % (len(self.runs), wanted, DEADLINE_SECONDS, log.frames))
                return
            run = self.runs[-1] if self.runs else None
            if run is not None and run["menu"] is None and log.state == STATE_GAME:
                self.check_picture(game, log, run)
                if log.frames - run["start"] >= self.options.run_frames and \
                        (run["key"] is None or log.frames - run["key"] >= KEY_AGAIN_FRAMES):
                    run["key"] = log.frames
                    game.key(END_DEMO_KEY)
            time.sleep(0.1)

    def measure(self):
        """Growth of the live heap at the compared runs' starts, in bytes per frame."""
        compared = self.runs[self.options.warm_runs:]
        if any(r["live_kb"] is None for r in compared):
            self.problems.append("the game reported no live heap: not a sanitizer build?")
            return None
        if len(compared) < 2:
            return None
        points = [(r["start"], r["live_kb"] * 1024.0) for r in compared]
        growth = median_slope(points)
        frames = compared[-1]["start"] - compared[0]["start"]
        print("live heap at the compared runs' starts (frame:MB): %s"
              % "  ".join("%d:%.2f" % (f, b / 1048576.0) for f, b in points))
        print("growth: %+.0f bytes per frame (bound %d), %+.2f MB over the %d frames compared; "
              "least-squares line %+.0f bytes per frame; spread of the starts %.2f MB"
              % (growth, MAX_GROWTH_PER_FRAME, growth * frames / 1048576.0, frames, slope(points),
                 (max(b for _, b in points) - min(b for _, b in points)) / 1048576.0))
        if growth > MAX_GROWTH_PER_FRAME:
            self.problems.append(
                "the live heap grew by %.0f bytes a frame from the run that began at frame %d to "
                "the one at frame %d (bound %d)" % (growth, compared[0]["start"], compared[-1]["start"],
                                                   MAX_GROWTH_PER_FRAME))
        return growth

    def summary(self):
        print("run  start  live heap   lowest   highest   menu at  menu heap  load")
        for i, r in enumerate(self.runs):
            print("%3d %6d %10s %9s %9s %9s %10s %5.1f%s"
                  % (i + 1, r["start"], kb(r["live_kb"]), kb(r["low_kb"]), kb(r["high_kb"]),
                     r["menu"] if r["menu"] is not None else "-", kb(r["menu_kb"]), r["load"],
                     "  (warm-up)" if i < self.options.warm_runs else ""))
        played = [r for r in self.runs if r["menu"] is not None and r["low_kb"] is not None]
        if played:
            swing = max(r["high_kb"] - r["low_kb"] for r in played) / 1024.0
            print("largest swing inside a run (every 25th frame): %.1f MB" % swing)


def kb(value):
    return "-" if value is None else "%.2f MB" % (value / 1024.0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=COMPARED_RUNS)
    parser.add_argument("--warm-runs", type=int, default=WARM_RUNS)
    parser.add_argument("--run-frames", type=int, default=RUN_FRAMES)
    options = parser.parse_args()
    options.artifacts = os.environ.get("TORUNA_ARTIFACTS")

    settings = {
        "settings.j": {"GAME_TIME_TO_DEMOMODE_SECS": "1"},
        "settings.10Resolution": {"Resolution": "320 240 8 8 8"},
    }
    # Mesa's rasteriser on two threads: the test costs little processor time.
    environment = {"LP_NUM_THREADS": "2"}
    soak = Soak(options)
    print("load average at the start: %.2f %.2f %.2f" % load_average(), flush=True)
    data = copy_data(os.environ["TORUNA_DATA"])
    with Display() as display:
        game = GameRun(display, os.environ["TORUNA_BINARY"], data, args=["-debug"],
                       settings=settings, env=environment)
        try:
            soak.play(game)
        finally:
            code = game.close(timeout=CLOSE_SECONDS)
            output = game.output()
            if options.artifacts:
                os.makedirs(options.artifacts, exist_ok=True)
                with open(os.path.join(options.artifacts, "soak-stdout.txt"), "w") as f:
                    f.write(output)
            shutil.rmtree(game.home, ignore_errors=True)
    shutil.rmtree(os.path.dirname(data), ignore_errors=True)
    print("%7.1f s  game closed, exit code %s, load %.2f %.2f %.2f"
          % ((soak.seconds(), code) + load_average()))
    soak.summary()
    soak.measure()
    print("pictures compared: %d" % soak.pictures)
    if code != 0:
        soak.problems.append("exit code %s after the window was closed" % code)
    lines = output.splitlines()
    errors = [line for line in lines if line.startswith("Error:")]
    if errors:
        soak.problems.append("%d error lines, the first: %s" % (len(errors), errors[0]))
    sanitizer = [line for line in lines if any(mark in line for mark in SANITIZER_MARKS)]
    if sanitizer:
        soak.problems.append("sanitizer report: %s" % sanitizer[0])
    for problem in soak.problems:
        print("problem: " + problem)
    print("PASSED" if not soak.problems else "FAILED")
    return 0 if not soak.problems else 1


if __name__ == "__main__":
    sys.exit(main())
