"""First start with an empty home folder: a 640 x 480 window titled TORUNA shows
the loading picture; closing it ends the program (no restart) and writes the
five settings files with their defaults. Nothing is logged but errors."""

from e2e import Session, check
from shell_e2e import (FIRST_START, check_loading_screen, check_quiet, check_settings,
                       instances, wait_for_picture)

with Session(name="first") as s:
    s.wait_window("TORUNA")
    check(s.window_size() == (640, 480), "window size %s" % (s.window_size(),))
    image = wait_for_picture(s)
    check_loading_screen(s, image)
    s.close_window()
    code = s.wait_exit()
    check(code == 0, "exit code %s:\n%s" % (code, s.output()))
    check_quiet(s)
    check_settings(s, FIRST_START)
    # No second instance was started.
    check(instances(s) == [], "the game is running again: %s" % instances(s))
