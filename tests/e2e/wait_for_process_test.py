"""A process number on the command line: the game says it waits for that
process, holds its window back while the process runs (it idles meanwhile), and
opens it once the process has ended; it noticed the end rather than giving up
the wait."""

import subprocess
import time

from e2e import PATIENCE, Session, check, process_cpu_seconds, wait_until

# Idle: less processor time than this over a second. The wait tests the other
# process twenty times a second and costs a millisecond or so; a start that went
# on instead (window, OpenGL, data) uses most of a processor even on a busy one.
IDLE_CPU_SECONDS = 0.05

sleeper = subprocess.Popen(["sleep", "600"])
try:
    with Session(args=["-debug", str(sleeper.pid)], name="wait") as s:
        s.wait_output("Debug:   Waiting for process %d to end." % sleeper.pid)
        # Held back for as long as it takes to see the game idle in its wait, not
        # for a set time: a busy machine may not run it at all for a while.
        samples = []

        def idle():
            check(s.process.poll() is None, "the program ended:\n%s" % s.output())
            check(s._find_window("TORUNA") is None,
                  "the window opened while the process ran:\n%s" % s.output())
            now, cpu = time.monotonic(), process_cpu_seconds(s.process.pid)
            samples.append((now, cpu))
            past = [c for t, c in samples if t <= now - 1.0]
            return past and cpu - past[-1] < IDLE_CPU_SECONDS
        # The game gives the wait up after a minute: this must be seen well before.
        wait_until(idle, 40, "the game idle in its wait", interval=0.2)
        check(s._find_window("TORUNA") is None, "the window opened while the process ran")
        sleeper.kill()
        sleeper.wait(timeout=PATIENCE)
        s.wait_window("TORUNA")
        check(not [l for l in s.lines() if "did not end within" in l],
              "the game gave up the wait instead of seeing the process end:\n%s" % s.output())
        s.close_window()
        check(s.wait_exit() == 0, "exit code:\n%s" % s.output())
finally:
    if sleeper.poll() is None:
        sleeper.kill()
        sleeper.wait(timeout=PATIENCE)
