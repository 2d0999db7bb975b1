"""The game ended from outside, as a desktop session's end or a terminal ends it:
by SIGTERM or SIGHUP (the end of a session sends both, one after the other), by
its X server going away, and by SIGINT with its output a pipe whose reader has
gone (`toruna -debug | head -5`, then Ctrl+C). Started under `nohup` as a shell's
background job (SIGHUP and SIGINT ignored), the game stays ignoring both and SIGTERM
still ends it. Each on the options screen with
the music volume changed and not applied, or in the middle of a run.

Every end is an orderly one: the process ends by itself with a status (0 for a
signal, which asks for a quit; 1 for the lost display) and not by a signal, the
five settings files hold what the menu's Quit writes (the changed volume too),
the local highscore table is kept, and no sanitizer reports.

Arguments name the cases to run (default: all)."""

import copy
import os
import signal

from e2e import Session, check, selected_cases, wait_until
from game_e2e import (PATIENCE, check_sanitizers, choose, differs, focus_on, hold, main_menu,
                      press_on, read_highscore_file, steady, tail, wait_screen, write_home_file,
                      highscore_file)
from shell_e2e import FIRST_START, check_settings, is_loading_picture, setting

LOCAL = [("ZED", 120, 9000), ("AMY", 60, 4500)]

# How each case ends the game: the signal, then, once the quit is under way, the
# other one of a session's end (and one Ctrl+C, which alone skips nothing), or None
# for the X server's end; the exit status and the line the game logs then.
ENDS = {
    "term": ((signal.SIGTERM, signal.SIGHUP, signal.SIGINT), 0,
             "Message: Quitting: SIGTERM received."),
    "hup": ((signal.SIGHUP, signal.SIGTERM), 0, "Message: Quitting: SIGHUP received."),
    "display": (None, 1, "went away (its X server ended): the game writes its files and ends."),
}

# Output into a pipe that a reader closes after five lines.
CLOSED_OUTPUT = 'exec "$@" > >(head -n 5; exec 0<&-; echo "the reader has gone")'

# As `nohup toruna &` from a script starts it: SIGHUP and SIGINT ignored.
SIGNALS_IGNORED = 'trap "" HUP INT; exec "$@"'


def prepare(session):
    write_home_file(session, ".toruna/.highscore", highscore_file(LOCAL))


def hud(screen):
    return screen.has(" Score: ", " Lives: ")


def expected_settings():
    expected = copy.deepcopy(FIRST_START)
    expected["settings.b"]["MODES_DEBUG_ACTIVE"] = "1"
    return expected


def change_volume(s):
    """Options, the music volume one step up, not applied; returns the volume shown."""
    options = choose(s, "Options", lambda sc: sc.has("Options", "Music:", "Apply"), "the options")
    volume = options.after("Music:")[0]
    focus_on(s, after="Music:")
    changed = press_on(s, "Right", lambda sc: sc.after("Music:")[0] != volume, "a new volume")
    return changed.after("Music:")[0]


def end(s, how, said):
    if how is None:
        s.end_display()
        return
    first, *later = how
    s.process.send_signal(first)
    wait_until(lambda: said in s.output() or s.process.poll() is not None, PATIENCE,
               "the quit or the end")
    for number in later:
        s.process.send_signal(number)


def check_kept(s, volume):
    """The files as the menu's Quit leaves them."""
    expected = expected_settings()
    if volume is not None:
        stored = setting(s, "settings.f", "SOUND_MaxMusicVolume")
        check(stored is not None and abs(float(stored) - float(volume)) < 1e-6,
              "settings.f holds the volume %r, the screen showed %r" % (stored, volume))
        expected["settings.f"]["SOUND_MaxMusicVolume"] = stored
    check_settings(s, expected)
    table = s.home_file(".toruna/.highscore")
    check(table is not None and read_highscore_file(table) == LOCAL,
          "the local table: %r" % table)


def ended_case(name, where):
    how, status, said = ENDS[name]
    with Session(args=["-debug"], name="%s-%s" % (name, where), prepare=prepare) as s:
        s.wait_window("TORUNA")
        wait_screen(s, main_menu, "the main menu")
        volume = None
        if where == "options":
            volume = change_volume(s)
        else:
            press_on(s, "Return", hud, "the HUD of a run")
        end(s, how, said)
        code = s.wait_exit(timeout=PATIENCE)
        check(code == status, "exit status %s, expected %s:\n%s" % (code, status, tail(s)))
        check(any(l.endswith(said) for l in s.lines()), "no line says %r:\n%s" % (said, tail(s)))
        check_kept(s, volume)
        check_sanitizers(s)


def closed_output_case():
    """The output's reader goes after five lines; the game starts a run (and so
    writes into the closed pipe) and goes on drawing; SIGINT ends it. Without
    its output the test goes by the pictures."""
    program = ["bash", "-c", CLOSED_OUTPUT, "bash", os.environ["TORUNA_BINARY"]]
    with Session(program=program, args=["-debug"], name="int-closed-output", prepare=prepare) as s:
        s.wait_output("the reader has gone")
        s.wait_window("TORUNA")

        def alive():
            check(s.process.poll() is None,
                  "the game ended (status %s):\n%s" % (s.process.returncode, tail(s)))
            return True

        # The menu's sky fills the window; the loading picture leaves its corners black.
        menu = wait_until(lambda: alive() and (lambda image: None if is_loading_picture(image)
                                               else image)(steady(s)), PATIENCE, "the menu")
        hold(s, "Return", lambda: alive() and differs(s.screenshot(), menu, threshold=20.0),
             "the run")
        s.frames().wait(3, what="frames of the run")
        alive()
        s.screenshot("run")
        s.process.send_signal(signal.SIGINT)
        code = s.wait_exit(timeout=PATIENCE)
        check(code == 0, "exit status %s:\n%s" % (code, tail(s)))
        check_kept(s, None)
        check_sanitizers(s)


def signal_mask(pid, field):
    """The signals of a /proc/<pid>/status mask line (SigIgn, SigCgt)."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(field + ":"):
                mask = int(line.split()[1], 16)
                return {n for n in range(1, 65) if mask & (1 << (n - 1))}
    raise AssertionError("no %s line in /proc/%d/status" % (field, pid))


def ignored_case():
    """SIGHUP and SIGINT in the middle of a run change nothing; SIGTERM then ends
    the game in order."""
    program = ["bash", "-c", SIGNALS_IGNORED, "bash", os.environ["TORUNA_BINARY"]]
    with Session(program=program, args=["-debug"], name="ignored-run", prepare=prepare) as s:
        s.wait_window("TORUNA")
        wait_screen(s, main_menu, "the main menu")
        caught = signal_mask(s.process.pid, "SigCgt")
        check(signal.SIGTERM in caught, "SIGTERM is not caught: %s" % sorted(caught))
        for number in (signal.SIGHUP, signal.SIGINT):
            check(number not in caught and number in signal_mask(s.process.pid, "SigIgn"),
                  "%s is no longer ignored" % number.name)
        press_on(s, "Return", hud, "the HUD of a run")
        frames = s.frames()
        goal = frames.count() + 5
        for number in (signal.SIGHUP, signal.SIGINT, signal.SIGINT):
            s.process.send_signal(number)
        # The game looks for a quit signal before every frame.
        wait_until(lambda: frames.count() >= goal or "Quitting:" in s.output()
                   or s.process.poll() is not None, PATIENCE,
                   "five frames of the run after SIGHUP and SIGINT")
        check(s.process.poll() is None and "Quitting:" not in s.output(),
              "the game quit on an ignored signal:\n%s" % tail(s))
        s.screenshot("run-after-ignored-signals")
        end(s, (signal.SIGTERM,), "Message: Quitting: SIGTERM received.")
        code = s.wait_exit(timeout=PATIENCE)
        check(code == 0, "exit status %s:\n%s" % (code, tail(s)))
        check_kept(s, None)
        check_sanitizers(s)


CASES = {"%s-%s" % (name, where): (lambda name=name, where=where: ended_case(name, where))
         for name in ENDS for where in ("options", "run")}
CASES["int-closed-output"] = closed_output_case
CASES["ignored-run"] = ignored_case

for case in selected_cases(CASES):
    CASES[case]()
