"""Self-restart through the main menu's Options -> Apply: the old instance
starts the same executable with its switches ("-cheats", "-debug") and its
own process number, in that order, and ends; the new instance waits for it,
then opens its window and quits through its menu."""

import os
import signal
import subprocess

from Xlib import X

from shell_e2e import apply_options, quit_from_menu
from e2e import Session, check, wait_until
from game_e2e import PATIENCE


def window_pid(session, window):
    out = subprocess.run(["xdotool", "getwindowpid", str(window)], env=session.env,
                         capture_output=True, text=True, timeout=10)
    return int(out.stdout.strip()) if out.stdout.strip() else None


def ended(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


with Session(args=["-debug", "-cheats"], name="restart") as s:
    s.wait_window("TORUNA")
    old_pid = s.process.pid
    apply_options(s, until=lambda: s.process.poll() is not None)
    code = s.wait_exit(timeout=30)
    check(code == 0, "exit code %s:\n%s" % (code, s.output()))

    def new_window():
        window = s._find_window("TORUNA")
        if not window or window_pid(s, window) in (None, old_pid):
            return None
        viewable = s.x().create_resource_object("window", window).get_attributes().map_state
        return window if viewable == X.IsViewable else None
    window = wait_until(new_window, PATIENCE, "the restarted window", interval=0.2)
    pid = window_pid(s, window)
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            argv = f.read().split(b"\0")[:-1]
        check(os.path.realpath(argv[0].decode()) == os.path.realpath(os.environ["TORUNA_BINARY"]),
              "restarted %r" % argv[0])
        check(argv[1:] == [b"-cheats", b"-debug", str(old_pid).encode()], "arguments %r" % argv)
        check(("Debug:   Waiting for process %d to end." % old_pid) in s.lines(),
              "the new instance did not wait:\n%s" % s.output())
        s.window = window
        quit_from_menu(s, until=lambda: ended(pid))
    finally:
        if os.path.exists("/proc/%d" % pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
