"""The main menu as a player uses it, in one session: the title and its buttons,
the arrow keys moving the focus, the credits sorted by name length, the
highscore screen with the local table and the list of the local test service, a
run left with Escape and resumed ("Resume Game" focused, the same run goes on),
an option changed and applied (the program starts itself again with the same
switches and the new value in effect), and "Quit" (files written).

A second, short session: with GAME_TIME_TO_DEMOMODE_SECS at 3 the demo starts by
itself and a key ends it.

The screens go among the test artifacts as the tour of the menu."""

import os
import re

from e2e import Session, check, wait_until
from game_e2e import (PATIENCE, MAIN_MENU, check_sanitizers, choose, focus_on, focus_window,
                      follow, highscore_file, main_menu, move_focus, picture, press_on, quit_by_menu,
                      restarted_window, running, screens, steady, tail, use_service, wait_screen,
                      window_pid, write_home_file)
from highscore_service import HighscoreService
from shell_e2e import setting

LOCAL = [("ZED", 120, 9000), ("AMY", 60, 4500), ("BO", 30, 700)]


def hud(s):
    return s.has(" Score: ", " Lives: ", " Missiles: ")


def missiles(s):
    return s.after(" Missiles: ")[0] if hud(s) else None


def check_credits(s):
    """17 entries of name block and role, shortest name line first. Each entry is
    first name, last name with two blanks, nickname (when there is one) and the
    role, which the screen sets off by two leading blanks."""
    items = s.texts[s.texts.index("Credits") + 1:s.texts.index(" Back")]
    entries, current = [], []
    for item in items:
        current.append(item)
        if item.startswith("  ") and item.strip():
            entries.append(current)
            current = []
    check(current == [], "texts after the last role: %r" % current)
    check(len(entries) == 17, "%d credits entries: %r" % (len(entries), entries))
    lengths = []
    for entry in entries:
        names, role = entry[:-1], entry[-1]
        check(2 <= len(names) <= 3 and names[1].endswith("  "), "entry %r" % entry)
        check(role.strip(), "an entry without a role: %r" % entry)
        lengths.append(sum(len(n) for n in names))
    check(lengths == sorted(lengths), "not sorted by name length: %r" % lengths)


def prepare(service):
    def run(session):
        use_service(session, service)
        write_home_file(session, ".toruna/.highscore", highscore_file(LOCAL))
    return run


with HighscoreService() as service, \
        Session(args=["-debug", "-cheats"], name="menu", prepare=prepare(service)) as s:
    s.wait_window("TORUNA")
    # The loading picture: a bright picture in the middle of a black window.
    def loading():
        image = s.screenshot()
        w, h = image.width, image.height
        if max(image.mean(0, 0, 40, 40)) < 8 and sum(image.mean(w // 2 - 40, h // 2 - 40,
                                                                w // 2 + 40, h // 2 + 40)) > 30:
            return s.screenshot("tour-1-loading")
        return "menu" if screens(s) else None
    first = wait_until(loading, PATIENCE, "a picture", interval=0.1)
    if first == "menu":
        print("the loading picture was gone before the first screenshot")
    menu = wait_screen(s, main_menu, "the main menu")
    check(menu.texts == MAIN_MENU, "main menu %r" % menu)
    check(menu.focus == "Start New Game", "focus %r" % menu.focus)
    if first != "menu":
        picture(s, "tour-2-menu", first)
    else:
        steady(s)
        s.screenshot("tour-2-menu")

    # Arrow keys.
    move_focus(s, "Down", "Connect a WiiMote")
    move_focus(s, "Up", "Start New Game")

    # Credits, and back.
    before = s.screenshot()
    credits = choose(s, "Credits", lambda sc: sc.has("Credits", " Back"), "the credits")
    check(credits.focus == " Back", "focus %r on the credits" % credits.focus)
    check_credits(credits)
    picture(s, "tour-5-credits", before)
    press_on(s, "Return", main_menu, "the main menu")

    # Highscore: the local table from the file, the online list from the service.
    def lists(sc):
        return sc.has("Highscore", "Local", "Online", "AAA   300", "BBB   200", "CCC   100")
    before = s.screenshot()
    scores = choose(s, "Highscore", lists, "both highscore lists")
    local = [t.replace("\\n", "").strip() for t in scores.texts if re.match(r"^ \d+\. ", t)]
    check(local == ["1. ZED 9000", "2. AMY 4500", "3. BO  700"], "local list %r" % local)
    check(any(dict(r["query_items"]).get("ingame") == "true" for r in service.requests()),
          "no list request: %r" % service.requests())
    check(scores.focus == "Back", "focus %r on the highscore screen" % scores.focus)
    picture(s, "tour-4-highscore", before)
    press_on(s, "Return", main_menu, "the main menu")

    # A run, left with Escape and resumed: the rocket taken stays.
    before = s.screenshot()
    choose(s, "Start New Game", hud, "the HUD")
    press_on(s, "m", lambda sc: missiles(sc) == "1", "a rocket (cheat key M)")
    picture(s, "tour-6-run", before)
    back = press_on(s, "Escape", main_menu, "the main menu")
    check(back.texts[1] == "Resume Game" and back.focus == "Resume Game",
          "after Escape: %r" % back)
    resumed = press_on(s, "Return", hud, "the resumed run")
    check(missiles(resumed) == "1", "a new run instead of the old one: %r" % resumed)
    press_on(s, "Escape", main_menu, "the main menu")

    # Options: the music volume one step up, then Apply.
    before = s.screenshot()
    options = choose(s, "Options", lambda sc: sc.has("Options", "Music:", "Apply"), "the options")
    check(options.focus == " <<< Back", "focus %r on the options" % options.focus)
    picture(s, "tour-3-options", before)
    volume = options.after("Music:")[0]
    focus_on(s, after="Music:")
    changed = press_on(s, "Right", lambda sc: sc.after("Music:")[0] != volume, "a new volume")
    after = changed.after("Music:")[0]
    check(changed.focus_index == changed.texts.index("Music:") + 1, "focus %r" % changed)
    focus_on(s, "Apply")
    old_pid = s.process.pid
    shown = len(screens(s))
    focus_window(s)
    s.key_down("Return")
    try:
        code = s.wait_exit(timeout=PATIENCE)
    finally:
        s.key_up("Return")
    check(code == 0, "exit code %s on Apply:\n%s" % (code, tail(s)))
    stored = setting(s, "settings.f", "SOUND_MaxMusicVolume")
    check(stored is not None and abs(float(stored) - float(after)) < 1e-6,
          "the file holds the volume %r, the screen showed %r" % (stored, after))

    # The new instance: same switches, the new value.
    window = restarted_window(s, old_pid)
    pid = window_pid(s, window)
    follow(s, pid, window)
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            argv = f.read().split(b"\0")[:-1]
        check(argv[1:] == [b"-cheats", b"-debug", str(old_pid).encode()], "arguments %r" % argv)
        wait_screen(s, main_menu, "the main menu of the new instance", since=shown)
        options = choose(s, "Options", lambda sc: sc.has("Options", "Music:"), "the options")
        check(options.after("Music:")[0] == after,
              "the new instance shows the volume %r, not %r" % (options.after("Music:")[0], after))
        press_on(s, "Return", main_menu, "the main menu")

        # Quit: the program ends and keeps its files.
        quit_by_menu(s)
    finally:
        if running(pid):
            os.kill(pid, 9)
    check_sanitizers(s)
    for name in ["settings.i", "settings.j", "settings.b", "settings.f", "settings.10Resolution",
                 ".highscore"]:
        check(s.home_file(os.path.join(".toruna", name)) is not None, "%s not written" % name)
    check(abs(float(setting(s, "settings.f", "SOUND_MaxMusicVolume")) - float(after)) < 1e-6,
          "the volume did not stay")


def quick_demo(session):
    write_home_file(session, ".toruna/settings.j", "j GAME_TIME_TO_DEMOMODE_SECS 3\n")


with Session(args=["-debug"], name="demo", prepare=quick_demo) as s:
    s.wait_window("TORUNA")
    wait_screen(s, main_menu, "the main menu")
    before = steady(s)
    # No key: the demo run starts by itself.
    wait_screen(s, hud, "the demo run")
    picture(s, "demo", before)
    menu = press_on(s, "space", main_menu, "the end of the demo")
    check("Resume Game" not in menu.texts, "a demo can be resumed: %r" % menu)
    s.close_window()
    code = s.wait_exit(timeout=PATIENCE)
    check(code == 0, "exit code %s:\n%s" % (code, tail(s)))
    check_sanitizers(s)
