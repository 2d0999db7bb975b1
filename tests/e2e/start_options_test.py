"""Start options: "-debug" opens the warning channel (a first start reports the
five missing settings files), "-gamescom -cheats" store their mode switches,
unknown arguments are ignored, and "Quit" in the main menu ends the program."""

from e2e import Session, check
from shell_e2e import check_quiet, quit_from_menu, setting

with Session(args=["-debug"], name="debug") as s:
    s.wait_window("TORUNA")
    quit_from_menu(s)
    code = s.wait_exit()
    check(code == 0, "exit code %s:\n%s" % (code, s.output()))
    missing = [l for l in s.lines() if l == "Warning: Settings: Cannot open settings file!"]
    check(len(missing) == 5, "%d missing-file warnings:\n%s" % (len(missing), s.output()))
    check(setting(s, "settings.b", "MODES_DEBUG_ACTIVE") == "1", "debug switch not stored")

with Session(args=["-gamescom", "-DEBUG", "--debug", "-cheats", "0", "-5"], name="modes") as s:
    s.wait_window("TORUNA")
    s.close_window()
    code = s.wait_exit()
    check(code == 0, "exit code %s:\n%s" % (code, s.output()))
    check_quiet(s)
    for key, value in [("MODES_ROZERIDU_ACTIVE", "1"), ("MODES_CHEATS_ACTIVE", "1"),
                       ("MODES_DEBUG_ACTIVE", "0")]:
        check(setting(s, "settings.b", key) == value, "%s is not %s" % (key, value))
