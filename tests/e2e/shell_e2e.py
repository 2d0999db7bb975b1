"""Shared checks of the application shell's end-to-end tests."""

import os

from e2e import PATIENCE, check, wait_until
from game_e2e import choose, ended, focus_on, hold, main_menu, screens, wait_screen

SETTINGS_FILES = ["settings.i", "settings.j", "settings.b", "settings.f", "settings.10Resolution"]

# The settings a first start writes, by file: key -> value text. None stands
# for a value that depends on the run (the frame rate).
FIRST_START = {
    "settings.f": {
        "SOUND_MaxMusicVolume": "0.5", "SOUND_MaxEffectVolume": "0.5",
        "PLAYER_MaxSpeed": "10000", "PLAYER_NavigationSpeed": "10",
        "PLAYER_Acceleration": "3", "PLAYER_LaneFadeoutConst": "0.015",
        "PLAYER_LaneFadeoutPerSpeed": "0.001", "PLAYER_Difficulty": "0.2",
        "PLAYER_BoundingRadius": "0", "PLAYER_ShieldDamping": "0.25",
        "PLAYER_SnapInSpeed": "1", "SCENE_LaneWidth": "2",
    },
    "settings.b": {
        "GFX_EyeCandy": "0", "GFX_Toruna": "0", "GFX_Reflections": "1", "PLAYER_Pause": "0",
        "PLAYER_SmoothControl": "1", "PLAYER_WiiMotionSensing": "0", "CHEATS_NOCLIP": "0",
        "GFX_FULLSCREEN": "0", "MODES_CHEATS_ACTIVE": "0", "MODES_ROZERIDU_ACTIVE": "0",
        "MODES_DEBUG_ACTIVE": "0",
    },
    "settings.i": {
        "GFX_ReflectionsStepSize": "4", "GFX_ReflectionsStepLimit": "50",
        "GFX_TextureQuality": "1", "GFX_ReflectionQuality": "1", "PLAYER_MaxLives": "5",
        "PLAYER_Controller": "0", "SCENE_MaxLaneColors": "6", "SCENE_SpaceBetweenEntities": "35",
        "SCENE_SpaceBetweenBlockers": "2", "SCENE_PowerupMultiplier": "1", "GAME_FPS": None,
    },
    "settings.j": {
        "GFX_Anisotropy": "16", "GAME_TIME_TO_DEMOMODE_SECS": "60",
        "GFX_ScreenWidth": "640", "GFX_ScreenHeight": "480",
    },
    "settings.10Resolution": {"Resolution": "640 480 8 8 8"},
}

TAGS = {"settings.i": "i", "settings.j": "j", "settings.b": "b", "settings.f": "f",
        "settings.10Resolution": "10Resolution"}


def settings_lines(session, name):
    data = session.home_file(os.path.join(".toruna", name))
    check(data is not None, "%s was not written; home holds %s" % (name, session.home_files()))
    check(data.endswith(b"\n"), "%s does not end with a line end: %r" % (name, data))
    return data.decode("ascii").split("\n")[:-1]


def check_settings(session, expected):
    """Every file holds exactly the expected lines, keys in byte order."""
    for name, values in expected.items():
        lines = settings_lines(session, name)
        keys = sorted(values, key=lambda k: k.encode())
        check(len(lines) == len(keys), "%s: %d lines, expected %d:\n%s"
              % (name, len(lines), len(keys), "\n".join(lines)))
        for line, key in zip(lines, keys):
            value = values[key]
            prefix = "%s %s " % (TAGS[name], key)
            check(line.startswith(prefix), "%s: line %r, expected key %s" % (name, line, key))
            if value is None:
                check(line[len(prefix):].isdigit(), "%s: %r" % (name, line))
            else:
                check(line == prefix + value, "%s: line %r, expected %r" % (name, line, prefix + value))


def setting(session, name, key):
    for line in settings_lines(session, name):
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] == key:
            return parts[2]
    return None


def check_quiet(session):
    for line in session.lines():
        check(not line.startswith(("Debug:", "Message:", "Warning:")),
              "muted channel printed: %r\n%s" % (line, session.output()))


def is_loading_picture(image):
    """The loading picture sits in the middle of an otherwise black window; the
    main menu fills the window with its sky."""
    return max(image.mean(0, 0, 40, 40)) < 8


def quit_from_menu(session, until=None, since=0):
    """Selects "Quit" in the main menu of a game started with "-debug": the focus
    walks there one key at a time, each held until the screen shows the focus
    moved; then Enter is held until `until` holds (by default: until the program
    ended). since: screen lines of an earlier instance that do not count."""
    wait_screen(session, main_menu, "the main menu", since=since)
    focus_on(session, "Quit")
    press(session, "Return", until=until)


def apply_options(session, until):
    """Main menu -> "Options" -> "Apply" in a game started with "-debug": the
    settings are written and the program restarts itself; holds Enter until
    `until` holds. Returns the number of screen lines written before Enter: the
    new instance writes its own after them."""
    wait_screen(session, main_menu, "the main menu")
    choose(session, "Options", lambda screen: screen.has("Options", "Apply"), "the options")
    focus_on(session, "Apply")
    shown = len(screens(session))
    press(session, "Return", until=until)
    return shown


def has_loading_picture():
    data = os.environ.get("TORUNA_DATA", "")
    return os.path.exists(os.path.join(data, "Texture", "loadingScreen.png"))


def check_loading_screen(session, image):
    """The loading picture: 400 x 400 pixels in the middle of a black window."""
    w, h = image.width, image.height
    corner = image.mean(0, 0, 40, 40)
    check(max(corner) < 8, "the window's corner is not black: %s" % (corner,))
    if not has_loading_picture():
        print("loadingScreen.png is not in the data folder: picture not checked")
        return
    x0, y0 = (w - 400) // 2, (h - 400) // 2
    middle = image.mean(x0 + 20, y0 + 20, x0 + 380, y0 + 380)
    check(sum(middle) > 30, "no picture in the middle of the window: %s" % (middle,))
    colours = set()
    for y in range(y0 + 10, y0 + 390, 6):
        for x in range(x0 + 10, x0 + 390, 6):
            colours.add(image.pixel(x, y))
    check(len(colours) > 8, "the picture is flat: %d colours" % len(colours))
    outside = image.mean(0, 0, max(x0 - 10, 1), h)
    check(max(outside) < 8, "the picture spills beyond 400 pixels: %s" % (outside,))


def wait_for_picture(session, timeout=PATIENCE):
    """The first screenshot that shows the loading picture (or one at once
    without the picture file); it is kept as "loading"."""
    if not has_loading_picture():
        return session.screenshot("window")

    def drawn():
        image = session.screenshot()
        w, h = image.width, image.height
        middle = sum(image.mean(w // 2 - 40, h // 2 - 40, w // 2 + 40, h // 2 + 40))
        return image if middle > 30 and is_loading_picture(image) else None
    image = wait_until(drawn, timeout, "the loading picture", interval=0.1)
    image.save_png(os.path.join(session.artifacts, "%s-loading.png" % session.name))
    return image


def press(session, key, until=None, timeout=PATIENCE):
    """Holds the key down until the program has acted on it (by default: until it
    ended), so that the key is down during at least one frame even while the
    program is still loading."""
    until = until or (lambda: ended(session))
    hold(session, key, until, "the program to act", timeout=timeout)


def instances(session):
    """Process numbers of the game running with this session's home folder."""
    binary = os.path.realpath(os.environ["TORUNA_BINARY"])
    home = ("HOME=%s" % session.home).encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.path.realpath("/proc/%s/exe" % entry) != binary:
                continue
            with open("/proc/%s/environ" % entry, "rb") as f:
                if home in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found
