"""A minute of demo runs in the sanitizer build at 320 x 240: the game keeps
drawing, prints no error line, ends cleanly when its window is closed (the
leak checker finding nothing) and its resident memory stops growing once the
first demo runs have filled the caches.

The memory bound is that of the sanitizer build, not the game's own goal
(5 MB over 25 minutes, checked by bench/game/soak.py on the optimised build):
AddressSanitizer keeps freed blocks in a quarantine (held small here) and its
allocator grows its caches in steps, so a minute of play may still add a few
megabytes without anything being lost. A leak of a frame's worth of drawing
data, or a container that grows every frame, goes far beyond it.

The caches are full after the first demo runs, some ten seconds of the game's
processor time; on a busy machine that is more than twenty seconds of the clock,
so the growth counts from the first sample after both (the run grows longer)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench", "game"))

from soak import soak  # noqa: E402

MAX_GROWTH_MB = 24.0

sanitizer = os.environ.get("ASAN_OPTIONS", "")
environment = {
    # Freed blocks are held back in a quarantine of this size only, so that
    # the resident memory says what the game holds.
    "ASAN_OPTIONS": (sanitizer + ":" if sanitizer else "") + "quarantine_size_mb=16",
    # Mesa's rasteriser on two threads: the test costs little processor time.
    "LP_NUM_THREADS": "2",
}
passed, report = soak(os.environ["TORUNA_BINARY"], os.environ["TORUNA_DATA"],
                      seconds=60, every=10, settle=20, settle_cpu=15, size=(320, 240),
                      max_growth_mb=MAX_GROWTH_MB,
                      artifacts=os.environ.get("TORUNA_ARTIFACTS"), env=environment)
if "growth_mb" in report:
    print("growth from %.0f s on: %+.1f MB (%+.2f MB per minute)"
          % (report["samples"][-1]["second"] - report["window_seconds"], report["growth_mb"],
             report["slope_mb_per_minute"]))
for problem in report["problems"]:
    print("problem: " + problem)
if not passed:
    sys.exit(1)
