"""Starting the game: the log channels are muted without "-debug"."""

from e2e import Session, check

with Session(name="quiet") as s:
    code = s.wait_exit(timeout=60)
    check(code == 0, "exit code %s:\n%s" % (code, s.output()))
    for line in s.lines():
        check(not line.startswith(("Debug:", "Message:", "Warning:")),
              "muted channel printed: %r" % line)

with Session(args=["-debug"], name="debug") as s:
    code = s.wait_exit(timeout=60)
    check(code == 0, "exit code %s:\n%s" % (code, s.output()))
    check(any(l.startswith("Message: ") for l in s.lines()), "no message line with -debug")
