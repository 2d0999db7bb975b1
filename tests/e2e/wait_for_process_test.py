"""A process number on the command line: the window opens only once that
process has ended."""

import subprocess
import time

from e2e import Session, check

sleeper = subprocess.Popen(["sleep", "60"])
try:
    with Session(args=[str(sleeper.pid)], name="wait") as s:
        deadline = time.monotonic() + 2.0
        while time.monotonic() < deadline:
            check(s.process.poll() is None, "the program ended:\n%s" % s.output())
            check(s._find_window("TORUNA") is None, "the window opened while the process ran")
            time.sleep(0.2)
        ended = time.monotonic()
        sleeper.kill()
        sleeper.wait(timeout=10)
        s.wait_window("TORUNA", timeout=30)
        check(time.monotonic() - ended < 25, "the window came late")
        s.close_window()
        check(s.wait_exit(timeout=30) == 0, "exit code:\n%s" % s.output())
finally:
    if sleeper.poll() is None:
        sleeper.kill()
        sleeper.wait(timeout=10)
