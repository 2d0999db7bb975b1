"""The assembled game as a player first meets it: the window opens on the main
menu (sky background, "T O R U N A" and its buttons), Enter on the focused
"Start New Game" starts a run, Escape goes back to the menu with "Resume Game"
on top, and "Quit" ends the program with exit code 0 and the settings written."""

from e2e import Session, check, wait_until
from game_e2e import (PATIENCE, check_sanitizers, differs, main_menu, picture, press_on, quit_by_menu,
                      steady, wait_screen)


def bright_pixels(image):
    """White text on the dark sky: pixels bright in every channel."""
    return sum(1 for y in range(0, image.height, 2) for x in range(0, image.width, 2)
               if min(image.pixel(x, y)) > 200)


with Session(args=["-debug"], name="smoke") as s:
    s.wait_window("TORUNA")
    first = wait_screen(s, main_menu, "the main menu")
    check(first.focus == "Start New Game", "focus at start: %r" % first)
    # The screen line is written while its first frame is drawn: the picture
    # follows a frame or two later (before that the window may still be black).
    try:
        wait_until(lambda: bright_pixels(steady(s)) > 200, PATIENCE, "the menu's texts on screen")
    finally:
        menu = s.screenshot("menu")
    check(bright_pixels(menu) > 200, "no menu text on screen (%d bright pixels)" % bright_pixels(menu))

    # Enter on "Start New Game": the HUD of a run, the lanes fill the picture.
    press_on(s, "Return", lambda screen: not main_menu(screen), "the run")
    run = picture(s, "run", menu)
    check(differs(menu, run, threshold=20.0), "the run looks like the menu")

    # Escape: back in the menu, "Resume Game" on top and focused.
    back = press_on(s, "Escape", lambda screen: main_menu(screen) and screen.has("Resume Game"),
                    "the menu with Resume Game")
    check(back.focus == "Resume Game", "focus after the run: %r" % back)
    picture(s, "menu-again", run)

    quit_by_menu(s)
    code = s.wait_exit()
    check(code == 0, "exit code %s:\n%s" % (code, s.output()[-4000:]))
    check(s.home_file(".toruna/settings.b") is not None, "settings not written: %s" % s.home_files())
    check_sanitizers(s)
