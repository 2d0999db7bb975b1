"""Hand-edited settings files with damaged lines and an absurd resolution still
open a usable window; a warning names the problem, and the repaired
resolution is what the files keep. Arguments name the cases to run (default: all)."""

import os

from shell_e2e import check_loading_screen, quit_from_menu, wait_for_picture
from e2e import Session, check, selected_cases

# The display is 1280x1024: a larger window falls back too. Each case is named
# by the resolution as the warning shows it.
CASES = {"0x0": "0 0 8 8 8", "100000x100000": "100000 100000 8 8 8",
         "4000x3000": "4000 3000 8 8 8"}

for shown in selected_cases(CASES):
    resolution = CASES[shown]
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
