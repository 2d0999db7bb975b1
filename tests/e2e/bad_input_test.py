"""Bad input at start, one session per kind of input: a damaged local highscore
table, a missing and a damaged file of each kind of game data (shader, model,
texture, sound, script), a damaged program that copies the frames to the
window (the menu reaches it all the same), a data folder that cannot be written,
no sound device and an unreachable highscore service.
Each start says what is wrong in a log line that names it and gives a playable
game: the main menu, a run whose HUD goes on changing, back to the menu, "Quit"
with exit code 0, no sanitizer report and nothing of the player's lost.
(Damaged settings files are played through by bad_settings_test.py.)
Arguments name the cases to run (default: all)."""

import os
import socket

from e2e import Session, check, selected_cases, wait_until
from game_e2e import (PATIENCE, check_sanitizers, choose, main_menu, press_on, quit_by_menu,
                      read_highscore_file, screens, steady, tail, use_service, wait_screen,
                      write_home_file)

GARBAGE = b"\x00\xff\x13garbage that is no file of its kind\n" * 20


def damage(relative):
    def run(session):
        with open(os.path.join(session.data, relative), "wb") as f:
            f.write(GARBAGE)
    return run


def remove(relative):
    return lambda session: os.remove(os.path.join(session.data, relative))


def read_only(relative):
    """A folder installed for all users: no file can be written in it. Its
    permissions do not stop root (as CI runs), so every file the game might
    write there has its temporary name taken by a folder as well."""
    def run(session):
        folder = os.path.join(session.data, relative)
        for name in os.listdir(folder):
            if name.endswith("Tangents.atb"):
                os.remove(os.path.join(folder, name))
            elif name.endswith(".obj"):
                os.mkdir(os.path.join(folder, name[:-len(".obj")] + "Tangents.atb.tmp"))
        os.chmod(folder, 0o555)
    return run


def every_model_drawn(s):
    os.chmod(os.path.join(s.data, "Geometry"), 0o755)
    lines = s.lines()
    check(not [l for l in lines if "it is not drawn" in l or "the model is not drawn" in l],
          "a model is left undrawn:\n%s" % "\n".join(l for l in lines if "drawn" in l))
    said = [l for l in lines if l.startswith("Error:") and "Tangentcreator" in l]
    check(len(said) == 1, "the read-only folder is not said once:\n%s" % "\n".join(said))
    check(not [n for n in os.listdir(os.path.join(s.data, "Geometry")) if n.endswith("Tangents.atb")],
          "a tangent file was written into the read-only folder")


def home_file(relative, data):
    return lambda session: write_home_file(session, relative, data)


class ClosedPort:
    """Stands for a service that is down: a port on 127.0.0.1 nothing listens on."""
    def __init__(self):
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        self.port = probe.getsockname()[1]
        probe.close()
        self.base_url = "http://127.0.0.1:%d/toruna/highscore/" % self.port


def menu_on_screen(s):
    """The menu reaches the window: the focused button in red, the others in
    white. The loading picture, which stays when no frame reaches the window,
    has no red and a few white pixels."""
    def counts(image):
        pixels = [image.pixel(x, y) for y in range(image.height) for x in range(image.width)]
        return (sum(1 for r, g, b in pixels if r > 150 and g < 80 and b < 80),
                sum(1 for p in pixels if min(p) > 200))

    seen = []

    def shown():
        seen.append(counts(steady(s)))
        return seen[-1][0] > 150 and seen[-1][1] > 600
    try:
        wait_until(shown, PATIENCE, "the menu on screen")
    except TimeoutError as e:
        raise AssertionError("%s; red and white pixels: %s" % (e, seen[-1:]))
    finally:
        s.screenshot("menu")


def hud(s):
    return s.has(" Score: ", " Lives: ", " Missiles: ")


def table_kept_aside(s):
    """The damaged table is kept for the player, the game writes a good one."""
    check(s.home_file(".toruna/.highscore.bad") == GARBAGE,
          "the damaged table was not kept aside: %r" % s.home_files())
    read_highscore_file(s.home_file(".toruna/.highscore"))


def online_list_empty(s):
    """The highscore screen still opens; the online lines end empty, not loading."""
    def settled(sc):
        return sc.has("Highscore", "Online", "Back") and "Loading ..." not in sc.texts
    choose(s, "Highscore", settled, "the highscore screen without the service")
    press_on(s, "Return", main_menu, "the main menu")


# name: (preparations, texts that log lines must name, check while the game runs,
# check at the end, environment)
CASES = {
    "highscore": ([home_file(".toruna/.highscore", GARBAGE)],
                  ["LocalHighscore::importFrom", ".highscore.bad"], None, table_kept_aside, None),
    "shader": ([remove("Shader/PostBloomBlur.fsh"), damage("Shader/Lane.fsh")],
               ["PostBloomBlur.fsh", "Lane"], None, None, None),
    "to-screen": ([damage("Shader/ToScreen.fsh")],
                  ['the program "ToScreen" did not build; the frame is copied to the window without it'],
                  menu_on_screen, None, None),
    "model": ([remove("Geometry/Blocker.obj"), damage("Geometry/coin.obj")],
              ["Blocker.obj", "coin.obj"], None, None, None),
    "read-only-data": ([read_only("Geometry")], ["the geometry folder is not writable"], None,
                       every_model_drawn, None),
    "texture": ([remove("Texture/Grid.png"), damage("Texture/Blocker.png")],
                ["Grid.png", "Blocker.png"], None, None, None),
    "sound": ([remove("Audio/MenuMucke.ogg"), damage("Audio/Crash.wav")],
              ["MenuMucke.ogg", "Crash.wav"], None, None, None),
    # The track generator runs as a run starts; the wormhole script only in a wormhole.
    "script": ([remove("LuaScripts/Level.lua"), damage("LuaScripts/EntityGenerator.lua")],
               ["EntityGenerator.lua"], None, None, None),
    "no-sound-device": ([], ["Could not initialize Sound System"], None, None,
                        {"ALSOFT_DRIVERS": "no-such-driver"}),
    "service-down": ([lambda session: use_service(session, ClosedPort())],
                     ["OnlineHighscore::getData"], online_list_empty, None, None),
}


def play(name, prepare, said, during, after, env):
    def all_of(session):
        # A small window: these sessions are about the log and the play going on.
        write_home_file(session, ".toruna/settings.10Resolution",
                        "10Resolution Resolution 320 240 8 8 8\n")
        for step in prepare:
            step(session)
    with Session(args=["-debug"], name="bad-%s" % name, prepare=all_of, env=env) as s:
        s.wait_window("TORUNA")
        wait_screen(s, main_menu, "the main menu")
        if during:
            during(s)
        choose(s, "Start New Game", hud, "the HUD")
        # Play goes on: the HUD keeps changing.
        wait_screen(s, hud, "more frames of the run", since=len(screens(s)))
        s.screenshot("run")
        press_on(s, "Escape", main_menu, "the main menu")
        quit_by_menu(s)
        code = s.wait_exit(timeout=PATIENCE)
        check(code == 0, "%s: exit code %s:\n%s" % (name, code, tail(s)))
        check_sanitizers(s)
        logged = [l for l in s.lines() if l.startswith(("Error:", "Warning:", "Debug:"))]
        for part in said:
            check([l for l in logged if part in l],
                  "%s: no log line names %r:\n%s" % (name, part, "\n".join(logged)))
        if after:
            after(s)
        check(s.home_file(".toruna/settings.b") is not None, "%s: settings not written" % name)


for name in selected_cases(CASES):
    play(name, *CASES[name])
