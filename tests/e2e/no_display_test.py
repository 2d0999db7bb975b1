"""Starts that cannot work end at once with one clear error line and a non-zero
exit code, writing none of the player's files: without an X display, and
outside the game's data folder (all of it missing, or one of its folders)."""

import os
import shutil

from e2e import Session, check

# "At once" in processor time, which a busy machine does not stretch as it does
# the clock: such a start uses under a second (the sanitizers' set-up and leak
# check included), a start that goes on to the main menu some seven.
MAX_CPU_SECONDS = 3.0


def failed_start(s, expected_line, only=True):
    code = s.wait_exit()
    check(s.cpu_seconds is not None and s.cpu_seconds < MAX_CPU_SECONDS,
          "the failed start used %s s of processor time:\n%s" % (s.cpu_seconds, s.output()))
    check(code != 0, "exit code 0:\n%s" % s.output())
    errors = [line for line in s.lines() if line.startswith("Error:")]
    check(errors == [expected_line] if only else expected_line in errors,
          "not the error line %r:\n%s" % (expected_line, s.output()))
    for line in s.lines():
        check(not line.startswith(("Debug:", "Message:", "Warning:")), "muted channel: %r" % line)
    # A start that never opened its window writes none of the player's files.
    written = [f for f in s.home_files() if os.path.basename(f).startswith("settings.")]
    check(not written, "files written by a failed start: %s" % written)


with Session(display=False, name="nodisplay") as s:
    # GLFW's own report comes first.
    failed_start(s, "Error:   Could not open a GLFW window - requested OpenGL: 32", only=False)


def without(*folders):
    def prepare(session):
        for folder in folders or os.listdir(session.data):
            path = os.path.join(session.data, folder)
            if os.path.isdir(path):
                shutil.rmtree(path)
    return prepare


# Started in a folder without any of the data (the display is there).
with Session(name="nodata", prepare=without()) as s:
    failed_start(s, "Error:   No game data in %s: the folders Shader, Geometry, Texture, Font, "
                    "LuaScripts, Audio are missing. Start the game in its data folder "
                    "(build/data), as ./run.sh does." % os.path.realpath(s.data))

with Session(name="noshaders", prepare=without("Shader")) as s:
    failed_start(s, "Error:   No game data in %s: the folder Shader is missing. Start the game "
                    "in its data folder (build/data), as ./run.sh does." % os.path.realpath(s.data))
