"""Hand-edited settings files with damaged lines and an absurd resolution still
open a usable window; a warning names the problem, and the repaired
resolution is what the files keep. Absurd play settings still give a run in
which the ship flies. Arguments name the cases to run (default: all)."""

import os

from shell_e2e import check_loading_screen, quit_from_menu, wait_for_picture
from e2e import Session, check, selected_cases
from game_e2e import PATIENCE, check_sanitizers, main_menu, press_on, quit_by_menu, wait_screen

# The display is 1280x1024: a larger window falls back too. Each case is named
# by the resolution as the warning shows it.
RESOLUTIONS = {"0x0": "0 0 8 8 8", "100000x100000": "100000 100000 8 8 8",
               "4000x3000": "4000 3000 8 8 8"}


def resolution_case(shown):
    resolution = RESOLUTIONS[shown]
    with Session(args=["-debug"], name="bad-%s" % shown) as s:
        folder = os.path.join(s.home, ".toruna")
        os.makedirs(folder)
        files = {
            "settings.10Resolution": "10Resolution Resolution %s\n" % resolution,
            "settings.b": "b GFX_FULLSCREEN 0\nb GFX_Reflections true\n# comment\nb\n",
            "settings.i": "i PLAYER_Controller banana\ni GAME_FPS 99999999999999999999\n\x00\xff\n",
            "settings.f": "f SOUND_MaxMusicVolume nan-ish\nf\n",
            "settings.j": "j GFX_ScreenWidth -5\n",
        }
        for name, text in files.items():
            with open(os.path.join(folder, name), "w", encoding="latin-1") as f:
                f.write(text)
        s.wait_window("TORUNA")
        check(s.window_size() == (640, 480), "window size %s" % (s.window_size(),))
        image = wait_for_picture(s)
        check(image.width == 640, "no usable window")
        check_loading_screen(s, image)
        quit_from_menu(s)
        code = s.wait_exit()
        check(code == 0, "exit code %s:\n%s" % (code, s.output()))
        warnings = [l for l in s.lines() if l.startswith("Warning: ") and shown in l]
        check(warnings, "no warning names the resolution %s:\n%s" % (shown, s.output()))
        kept = s.home_file(".toruna/settings.10Resolution").decode()
        check(kept == "10Resolution Resolution 640 480 8 8 8\n", "resolution file: %r" % kept)

# Play settings that once froze the first frame of a run (2147483647 colour bars)
# or kept the ship standing for good (a maximum speed of 0, an acceleration below
# 0): the run starts, the ship flies and scores, every line is named, and the
# game ends normally.
PLAY_FILES = {
    "settings.i": "i SCENE_MaxLaneColors 2147483647\n",
    "settings.f": "f PLAYER_MaxSpeed 0\nf PLAYER_Acceleration -1\n",
}


def score(screen):
    following = screen.after(" Score: ")
    return int(following[0]) if following and following[0].isdigit() else None


def play_case():
    with Session(args=["-debug"], name="bad-play") as s:
        folder = os.path.join(s.home, ".toruna")
        os.makedirs(folder)
        for name, text in PLAY_FILES.items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        s.wait_window("TORUNA")
        wait_screen(s, main_menu, "the main menu")
        press_on(s, "Return", lambda sc: score(sc) is not None, "the HUD of a run")
        wait_screen(s, lambda sc: (score(sc) or 0) > 0, "a score from flying")
        press_on(s, "Escape", main_menu, "the main menu")
        quit_by_menu(s)
        code = s.wait_exit(timeout=PATIENCE)
        check(code == 0, "exit code %s:\n%s" % (code, s.output()[-4000:]))
        for said in ['settings.f:1: "PLAYER_MaxSpeed" 0 would keep the ship from ever moving',
                     'settings.f:2: "PLAYER_Acceleration" -1 would keep the ship from ever speeding up',
                     "SCENE_MaxLaneColors 2147483647 is out of range; using 64 bars"]:
            check(any(said in l for l in s.lines() if l.startswith("Warning: ")),
                  "no warning says %r:\n%s" % (said, s.output()[-4000:]))
        check_sanitizers(s)


CASES = {name: (lambda name=name: resolution_case(name)) for name in RESOLUTIONS}
CASES["play"] = play_case

for name in selected_cases(CASES):
    CASES[name]()
