"""A player's whole evening, under the sanitizers: the main menu, a run with its
HUD, the ship's death (a test script ends the run at the second thing it hits),
the game-over screen with the online position from the local test service, a
typed name, Enter: the local table on disk holds the record and the service got
the position request and exactly one submission. Then back to the menu and
"Quit": exit code 0, no sanitizer report, no leak.

The screenshots of the run and of the game over go among the test artifacts."""

import os
import time

from e2e import Session, check, wait_until
from game_e2e import (PATIENCE, check_sanitizers, focus_window, main_menu, picture, press_on,
                      quit_by_menu, read_highscore_file, screen, screens, steady, use_service,
                      wait_screen)
from highscore_service import HighscoreService

NAME = "ACE"

# Every colour item and blocker the ship touches counts; the second ends the run.
DEATH_SCRIPT = """-- test script: the second thing the ship hits ends the run
hits = hits or 0
function main()
    hits = hits + 1
    player:changeScore(100)
    if hits >= 2 then
        player:setLives(0)
    end
end
"""


def prepare(service):
    def run(session):
        use_service(session, service)
        for script in ("PickupItemColor.lua", "CollisionBlocker.lua"):
            with open(os.path.join(session.data, "LuaScripts", script), "w") as f:
                f.write(DEATH_SCRIPT)
    return run


def hud(s):
    return s.has(" Score: ", " Lives: ", " Missiles: ")


def game_over(s):
    return s.has("GAME OVER", "Your score: ", "Enter your name:")


def number_after(s, label):
    following = s.after(label)
    check(following and following[0].isdigit(), "no number after %r on %r" % (label, s))
    return int(following[0])


with HighscoreService() as service:
    service.position = "7"
    with Session(args=["-debug"], name="player", prepare=prepare(service)) as s:
        s.wait_window("TORUNA")
        menu = wait_screen(s, main_menu, "the main menu")
        check(menu.focus == "Start New Game", "focus %r on %r" % (menu.focus, menu))

        # The run: the HUD with its texts and the centre message.
        before = steady(s)
        run = press_on(s, "Return", hud, "the HUD")
        check(any("Go for it!" in sc.texts for sc in screens(s) if hud(sc)),
              "no centre message in %r" % run)
        # Score, speed, lives, missiles, the multiplier and, with -debug, the frame rate.
        check(run.has("  Speed: ", "%", " FPS "), "HUD texts %r" % run)
        number_after(run, " Score: ")
        lives = run.after(" Lives: ")[0]
        check(set(lives) == {"+"}, "lives shown as %r" % lives)
        picture(s, "hud", before)

        # Steering left and right meets the items of other lanes too.
        deadline = time.monotonic() + 3 * PATIENCE
        for key in ["Left", "Right", "Right", "Left"] * 100:
            if game_over(screen(s)) or time.monotonic() > deadline:
                break
            focus_window(s)
            s.key_down(key)
            try:
                wait_until(lambda: game_over(screen(s)) or s.process.poll() is not None, 1.5,
                           "the game over")
            except TimeoutError:
                pass
            finally:
                s.key_up(key)
        over = wait_screen(s, game_over, "the game over")
        score = number_after(over, "Your score: ")
        check(score >= 200, "final score %d on %r" % (score, over))

        # The online position arrives from the service; the entry shows the cursor.
        over = wait_screen(s, lambda sc: "Your Position: 7" in sc.texts, "the online position")
        # A steering key pressed after the run ended (before this script saw the
        # game over) counts as a press in the name entry: Right moves its
        # cursor one place on. Left brings it back to the start.
        if "_[_]_____" in over.texts:
            over = press_on(s, "Left", lambda sc: "[_]______" in sc.texts, "the cursor at the start")
        check("[_]______" in over.texts, "name entry on %r" % over)
        # The position comes frames after the game-over screen: it shows by now.
        s.screenshot("game-over")
        positions = [r for r in service.requests()
                     if dict(r["query_items"]).get("getposition") == "1"]
        check(len(positions) == 1, "position requests: %r" % positions)
        check(dict(positions[0]["query_items"]).get("score") == str(score),
              "position asked for %r, the score is %d" % (positions[0]["query"], score))

        # Typing the name, letter by letter: each key is held until the entry shows it.
        typed = ""
        for letter in NAME:
            typed += letter
            shown = typed + "[_]" + "_" * (6 - len(typed))
            press_on(s, letter.lower(), lambda sc, t=shown: t in sc.texts, "the name %r" % shown)
        s.screenshot("name")

        # Enter: the record is stored and sent, and the next run starts at once.
        press_on(s, "Return", hud, "the next run")
        records = wait_until(lambda: s.home_file(".toruna/.highscore"), PATIENCE, "the local table")
        table = read_highscore_file(records)
        check([r for r in table if r[0] == NAME and r[2] == score],
              "the local table holds %r, not %s with %d" % (table, NAME, score))

        def submissions():
            return [r for r in service.requests() if r["method"] == "POST"]
        posted = wait_until(submissions, PATIENCE, "the submission")
        form = dict(posted[0]["items"])
        check(form.get("user") == NAME and form.get("score") == str(score) and form.get("cheater") == "0",
              "submitted %r" % {k: form.get(k) for k in ("user", "score", "cheater")})

        # Back to the menu; the new run can be resumed, the finished one is stored.
        menu = press_on(s, "Escape", main_menu, "the main menu")
        check(menu.focus == "Resume Game", "focus %r after Escape" % menu.focus)
        check(len(submissions()) == 1, "submitted %d times" % len(submissions()))

        quit_by_menu(s)
        code = s.wait_exit(timeout=PATIENCE)
        check(code == 0, "exit code %s:\n%s" % (code, s.output()[-5000:]))
        check_sanitizers(s)
        table = read_highscore_file(s.home_file(".toruna/.highscore"))
        check([r for r in table if r[0] == NAME and r[2] == score], "the table at exit: %r" % table)
        for name in ["settings.i", "settings.j", "settings.b", "settings.f", "settings.10Resolution"]:
            check(s.home_file(os.path.join(".toruna", name)) is not None, "%s not written" % name)
