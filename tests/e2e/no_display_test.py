"""Without an X display the program says so on the error channel and ends
with a non-zero exit code within seconds, writing none of the player's files."""

import os
import time

from e2e import Session, check

with Session(display=False, name="nodisplay") as s:
    started = time.monotonic()
    code = s.wait_exit(timeout=30)
    check(time.monotonic() - started < 15, "took %.1f s" % (time.monotonic() - started))
    check(code != 0, "exit code 0 without a display:\n%s" % s.output())
    check("Error:   Could not open a GLFW window - requested OpenGL: 32" in s.lines(),
          "no error line:\n%s" % s.output())
    for line in s.lines():
        check(not line.startswith(("Debug:", "Message:", "Warning:")), "muted channel: %r" % line)
    # A start that never opened its window writes none of the player's files.
    written = [f for f in s.home_files() if os.path.basename(f).startswith("settings.")]
    check(not written, "files written by a failed start: %s" % written)
