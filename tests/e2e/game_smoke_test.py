"""The assembled game as a player first meets it: the window opens on the main
menu (sky background, "T O R U N A" and its buttons), Enter on the focused
"Start New Game" starts a run, Escape goes back to the menu, and "Quit" ends
the program with exit code 0 and the settings written."""

from e2e import Session, check
from shell_e2e import press, quit_from_menu, wait_for_menu


def difference(a, b):
    """Mean absolute difference of the two pictures' colour channels, on a grid."""
    total, count = 0, 0
    for y in range(0, a.height, 8):
        for x in range(0, a.width, 8):
            pa, pb = a.pixel(x, y), b.pixel(x, y)
            total += sum(abs(pa[i] - pb[i]) for i in range(3))
            count += 3
    return total / count


def bright_pixels(image):
    """White text on the dark sky: pixels bright in every channel."""
    return sum(1 for y in range(0, image.height, 2) for x in range(0, image.width, 2)
               if min(image.pixel(x, y)) > 200)


with Session(name="smoke") as s:
    s.wait_window("TORUNA")
    wait_for_menu(s)
    menu = s.screenshot("menu")
    check(bright_pixels(menu) > 200, "no menu text on screen (%d bright pixels)" % bright_pixels(menu))

    # Enter on the focused "Start New Game": the lanes of a run fill the picture.
    press(s, "Return", until=lambda: difference(menu, s.screenshot()) > 20)
    run = s.screenshot("run")
    check(s.process.poll() is None, "the game ended when the run started:\n%s" % s.output())

    # Escape: back in the menu, which looks as before but for "Resume Game".
    press(s, "Escape", until=lambda: difference(menu, s.screenshot()) < difference(menu, run) / 2)
    s.screenshot("menu-again")

    quit_from_menu(s)
    code = s.wait_exit(timeout=60)
    check(code == 0, "exit code %s:\n%s" % (code, s.output()))
    check(s.home_file(".toruna/settings.b") is not None, "settings not written: %s" % s.home_files())
