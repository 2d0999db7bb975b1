"""Ending the game while a score is on its way to a highscore service that never
answers, under the sanitizers, once by closing the window and once by the
options' "Apply" (which restarts the game).

Every file is written before the game waits for the submission: the local table
and the five settings files are on disk before the game gives the request up
(the service notes when the game closes the connection), so a logout that ends
the process during the wait loses nothing. The submission gets a few seconds,
then it is given up with a log line (the score is in the local table), and the
process ends long before the request's own time-out of 15 s; after "Apply" the
new instance comes up as soon as the old one has ended.

A test script ends every run at the first thing the ship touches: a row of
blockers and colour items stands across every lane every few metres."""

import os
import signal
import time

from e2e import Session, check, wait_until
from game_e2e import (PATIENCE, check_sanitizers, choose, focus_on, hold, main_menu, press_on,
                      read_highscore_file, restarted_window, tail, use_service, wait_screen,
                      window_pid)
from highscore_service import HighscoreService

SETTINGS_FILES = ["settings.i", "settings.j", "settings.b", "settings.f", "settings.10Resolution"]

# The game gives a submission still in flight a few seconds after its window's
# end; the submission's own time-out is 15 s after it was sent. A give-up within
# WAIT_BOUND of the window's end is the game's doing (with room for a busy
# machine); a submission that was meant to outlast that and was not given up
# kept the process waiting. What the process does after the last wait (the
# sanitizers' exit) only has to end.
REQUEST_TIMEOUT = 15.0
WAIT_BOUND = 10.0
EXIT_BOUND = 60.0

GIVEN_UP = "score submission(s) not delivered within"

GENERATOR = """-- test script: a row of blockers and colour items across every lane
function entityGenerator()
    local n = track:getPolylineResolution()
    for sample = 4, n - 4, 4 do
        for lane = 0, laneNumber - 1 do
            track:addEntity(sample, lane, 0, (sample % 8 == 0) and 0 or 1)
        end
    end
end
"""

DEATH = """-- test script: the first thing the ship touches ends the run
function main()
    player:setLives(0)
end
"""


def prepare(service):
    def run(session):
        use_service(session, service)
        scripts = os.path.join(session.data, "LuaScripts")
        with open(os.path.join(scripts, "EntityGenerator.lua"), "w") as f:
            f.write(GENERATOR)
        for script in ("CollisionBlocker.lua", "PickupItemColor.lua"):
            with open(os.path.join(scripts, script), "w") as f:
                f.write(DEATH)
    return run


def game_over(s):
    return s.has("GAME OVER", "Enter your name:")


def submission_in_flight(s, service):
    """Plays a run to its end and confirms the name: the score goes into the local
    table and to the service, which takes it and never answers."""
    s.wait_window("TORUNA")
    wait_screen(s, main_menu, "the main menu")
    press_on(s, "Return", game_over, "the game over")

    def posted():
        return [r for r in service.requests() if r["method"] == "POST"]
    # Enter stores the score and sends it; the next run starts at once.
    hold(s, "Return", posted, "the submission")
    table = wait_until(lambda: s.home_file(".toruna/.highscore"), PATIENCE, "the local table")
    check(len(read_highscore_file(table)) == 1, "the local table: %r" % table)
    return posted()[0]


def gone(s, window):
    """Whether the window no longer exists (another of the same title may)."""
    return s._find_window("TORUNA") != window


def window_gone(s, window):
    """Waits until the window no longer exists; returns the time it was seen gone."""
    wait_until(lambda: gone(s, window), PATIENCE, "the end of the window", interval=0.05)
    return time.time()


def closed(service, request):
    """When the game closed the connection of the hanging submission."""
    def noted():
        found = [r for r in service.requests() if r["time"] == request["time"]]
        return found and found[0].get("closed")
    return wait_until(noted, PATIENCE, "the end of the submission's connection")


def check_written_before(s, files, moment, what):
    for name in files:
        path = os.path.join(s.home, ".toruna", name)
        check(os.path.exists(path), "%s: %s was not written; home holds %r" % (what, name, s.home_files()))
        written = os.stat(path).st_mtime
        check(written <= moment,
              "%s: %s was written %.2f s after the game gave the submission up"
              % (what, name, written - moment))


def given_up(s):
    return [l for l in s.lines() if l.startswith("Warning:") and GIVEN_UP in l]


def check_end(s, request, gone_at, gave_up, ended, what):
    """The files came first, an unanswered submission was given up soon after the
    window's end (unless its own time-out came first), and the process ended."""
    if given_up(s):
        check_written_before(s, SETTINGS_FILES + [".highscore"], gave_up, what)
        check(gave_up - gone_at < WAIT_BOUND,
              "%s: the submission was given up %.1f s after the window's end" % (what, gave_up - gone_at))
    else:
        own_end = request["time"] + REQUEST_TIMEOUT - gone_at
        check(own_end < WAIT_BOUND,
              "%s: no log line says the score was not delivered, and the submission's own time-out "
              "was %.1f s after the window's end:\n%s" % (what, own_end, tail(s)))
    check(ended - max(gone_at, gave_up) < EXIT_BOUND,
          "%s: the process ended %.1f s after its window and %.1f s after the submission's end"
          % (what, ended - gone_at, ended - gave_up))


with HighscoreService() as service:
    service.set_mode("hang")

    # The window's close button.
    with Session(args=["-debug"], name="close", prepare=prepare(service)) as s:
        request = submission_in_flight(s, service)
        check(not [f for f in SETTINGS_FILES if s.home_file(os.path.join(".toruna", f)) is not None],
              "settings files written before the end: %r" % s.home_files())
        s.close_window()
        gone_at = window_gone(s, s.window)
        code = s.wait_exit(timeout=PATIENCE)
        ended = time.time()
        check(code == 0, "exit code %s:\n%s" % (code, tail(s)))
        gave_up = closed(service, request)
        check_end(s, request, gone_at, gave_up, ended, "close")
        check_sanitizers(s)
        print("close: window gone, submission given up after %.1f s, process ended after %.1f s"
              % (gave_up - gone_at, ended - gone_at))

    # "Apply" in the options: the game starts itself again once this instance has ended.
    # Getting there takes a while: the submission may meet its own time-out (15 s
    # after it was sent) before or during the end, and what is checked of the wait
    # depends on whether the game had to give it up.
    service.clear()
    with Session(args=["-debug"], name="apply", prepare=prepare(service)) as s:
        request = submission_in_flight(s, service)
        old_pid = s.process.pid
        old_window = s.window
        press_on(s, "Escape", main_menu, "the main menu")
        choose(s, "Options", lambda sc: "Apply" in sc.texts, "the options")
        focus_on(s, "Apply")
        new_pid = None
        try:
            # Held until the window has gone: the settings are written, the game ends.
            hold(s, "Return", lambda: gone(s, old_window), "the end of the window")
            gone_at = time.time()
            code = s.wait_exit(timeout=PATIENCE)
            ended = time.time()
            check(code == 0, "exit code %s:\n%s" % (code, tail(s)))
            # The connection ends with the old instance: the new one does not inherit it.
            gave_up = closed(service, request)
            check_end(s, request, gone_at, gave_up, ended, "apply")
            window = restarted_window(s, old_pid)
            new_pid = window_pid(s, window)
            check_sanitizers(s)
            print("apply: %.1f s after the submission was sent, the window was gone; the submission "
                  "ended %.1f s and the old instance %.1f s after that"
                  % (gone_at - request["time"], gave_up - gone_at, ended - gone_at))
        finally:
            if new_pid and os.path.exists("/proc/%d" % new_pid):
                os.kill(new_pid, signal.SIGKILL)
