"""Self-restart through the main menu's Options -> Apply: the old instance
starts the same executable with its switches ("-cheats", "-debug") and its
own process number, in that order, and ends; the new instance waits for it,
then opens its window and quits through its menu."""

import os
import signal

from shell_e2e import apply_options, quit_from_menu
from e2e import Session, check
from game_e2e import follow, restarted_window, running, window_pid


with Session(args=["-debug", "-cheats"], name="restart") as s:
    s.wait_window("TORUNA")
    old_pid = s.process.pid
    # The new instance writes to the same output: its screens come after these.
    shown = apply_options(s, until=lambda: s.process.poll() is not None)
    code = s.wait_exit()
    check(code == 0, "exit code %s:\n%s" % (code, s.output()))

    window = restarted_window(s, old_pid)
    pid = window_pid(s, window)
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            argv = f.read().split(b"\0")[:-1]
        check(os.path.realpath(argv[0].decode()) == os.path.realpath(os.environ["TORUNA_BINARY"]),
              "restarted %r" % argv[0])
        check(argv[1:] == [b"-cheats", b"-debug", str(old_pid).encode()], "arguments %r" % argv)
        check(("Debug:   Waiting for process %d to end." % old_pid) in s.lines(),
              "the new instance did not wait:\n%s" % s.output())
        follow(s, pid, window)
        quit_from_menu(s, since=shown)
    finally:
        if running(pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
