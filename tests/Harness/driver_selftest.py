"""The end-to-end driver itself: start an X program under its own Xvfb, find its
window, take a screenshot, close the window and collect the exit code."""


from e2e import Session, check

with Session(program=["xlogo", "-title", "TORUNA", "-geometry", "200x150"], name="xlogo") as s:
    s.wait_window("TORUNA", timeout=30)
    check(s.window_size() == (200, 150), "window size %s" % (s.window_size(),))
    shot = s.screenshot("window")
    check(shot.width == 200 and shot.height == 150, "screenshot size")
    check(shot.distinct_colours() >= 2, "xlogo draws black on white")
    s.close_window()
    code = s.wait_exit(timeout=20)
    check(code == 0, "xlogo exit code %s" % code)

# A program without a display fails fast, and the driver sees its output.
with Session(program=["xlogo"], display=False, name="nodisplay") as s:
    code = s.wait_exit(timeout=20)
    check(code != 0, "xlogo without a display should fail")
    check("display" in s.output().lower(), "error names the display: %r" % s.output())

