"""Helpers of the end-to-end tests that play the assembled game.

With "-debug" the game writes what its screen says whenever the screen or the
focus changes (other changes at most once a second):

    Debug:   GUI screen: T O R U N A | > Start New Game | Connect a WiiMote | ...

The texts are the visible labels, buttons and combo boxes in drawing order; the
one with the focus starts with "> ". The tests read these lines to know what a
player sees, hold keys down until the game has acted on them, and point the game
at the local highscore service.

The key driver: the game takes a key as pressed in the frame after the press
came, and a press and release in one frame as one press; two presses within
one slow frame are one. So every press here is held down until the screen line
shows its effect (press_on), and the next press only starts after that: a walk
through a menu moves the focus one key at a time and checks where it is after
each (focus_on), instead of counting presses.
"""

import os
import subprocess

from Xlib import X

from e2e import PATIENCE, TOOL_PATIENCE, check, wait_until

SCREEN_PREFIX = "Debug:   GUI screen: "
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "AddressSanitizer:DEADLYSIGNAL")

MAIN_MENU = ["T O R U N A", "Start New Game", "Connect a WiiMote", "Options", "Highscore",
             "Credits", "Quit"]


class Screen:
    """One "GUI screen:" line: the texts in order and the focused one."""

    def __init__(self, line):
        self.line = line
        self.items = line.split(" | ") if line else []
        self.texts = [t[2:] if t.startswith("> ") else t for t in self.items]
        focused = [i for i, t in enumerate(self.items) if t.startswith("> ")]
        self.focus_index = focused[0] if focused else None
        self.focus = self.texts[focused[0]] if focused else None

    def has(self, *texts):
        return all(t in self.texts for t in texts)

    def after(self, text):
        """The texts that follow the first text equal to text."""
        return self.texts[self.texts.index(text) + 1:] if text in self.texts else []

    def __repr__(self):
        return "Screen(%r)" % self.line


def screens(session):
    return [Screen(l[len(SCREEN_PREFIX):]) for l in session.lines() if l.startswith(SCREEN_PREFIX)]


def screen(session):
    """What the screen says now (the last line), or None before the first one."""
    found = screens(session)
    return found[-1] if found else None


def wait_screen(session, test, what, timeout=PATIENCE, since=0):
    """Waits until the screen satisfies test (a function of a Screen); returns it.
    since: the number of screen lines written before that do not count (another
    instance of the game may write to the same output)."""
    def ready():
        if ended(session):
            raise RuntimeError("the game ended (exit %s) while waiting for %s:\n%s"
                               % (session.process.returncode, what, tail(session)))
        found = screens(session)[since:]
        return found[-1] if found and test(found[-1]) else None
    try:
        return wait_until(ready, timeout, what, interval=0.1)
    except TimeoutError as e:
        raise TimeoutError("%s; the screen says %r\n%s" % (e, screen(session), tail(session)))


def running(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def follow(session, pid, window):
    """The game started itself again: drive the new instance from now on (it
    writes to the same output)."""
    session.game_pid = pid
    session.window = window


def ended(session):
    pid = getattr(session, "game_pid", None)
    return not running(pid) if pid else session.process.poll() is not None


def tail(session, lines=40):
    return "\n".join(session.lines()[-lines:])


def focus_window(session):
    session.focus()


def hold(session, key, until, what, timeout=PATIENCE):
    """Holds the key down until until() is true: the game reads keys once a frame,
    so a key pressed and released between two frames would be lost."""
    focus_window(session)
    session.key_down(key)
    try:
        return wait_until(until, timeout, "%s after %s" % (what, key), interval=0.05)
    finally:
        session.key_up(key)


def press_on(session, key, test, what, timeout=PATIENCE):
    """Holds the key until the screen satisfies test; returns that screen."""
    before = len(screens(session))

    def acted():
        if ended(session):
            raise RuntimeError("the game ended (exit %s) after %s:\n%s"
                               % (session.process.returncode, key, tail(session)))
        found = screens(session)[before:]
        return found[-1] if found and test(found[-1]) else None
    try:
        return hold(session, key, acted, what, timeout)
    except TimeoutError as e:
        raise TimeoutError("%s; the screen says %r\n%s" % (e, screen(session), tail(session)))


def move_focus(session, key, text):
    """One arrow key; the focus must land on text."""
    return press_on(session, key, lambda s: s.focus == text, "the focus on %r" % text)


def focus_on(session, text=None, limit=16, after=None):
    """Moves the focus with Down and Up until the widget with that text (or the one
    right after the label after) has it; every key must move the focus."""
    current = screen(session)
    for _ in range(limit):
        if after is not None:
            target = current.texts.index(after) + 1 if after in current.texts else None
        else:
            target = current.texts.index(text) if text in current.texts else None
        if current.focus_index is not None and current.focus_index == target:
            return current
        check(target is not None and current.focus_index is not None,
              "cannot walk the focus to %r on %r" % (text, current))
        key = "Down" if target > current.focus_index else "Up"
        before = current.focus_index
        current = press_on(session, key, lambda s: s.focus_index != before,
                           "the focus to move from %r" % current.focus)
    raise AssertionError("the focus never reached %r: %r" % (text or after, current))


def choose(session, text, test, what, timeout=PATIENCE):
    """Moves the focus to the button text and presses Enter on it."""
    focus_on(session, text)
    return press_on(session, "Return", test, what, timeout=timeout)


def main_menu(s):
    return s.has(*MAIN_MENU)


def quit_by_menu(session):
    """From the main menu: "Quit", held until the game has ended."""
    focus_on(session, "Quit")
    hold(session, "Return", lambda: ended(session), "the end of the game")


def restarted_window(session, old_pid, timeout=PATIENCE):
    """The window of the instance that the game started in its place: viewable,
    titled TORUNA and of another process."""
    def found():
        window = session._find_window("TORUNA")
        if not window or window_pid(session, window) in (None, old_pid):
            return None
        viewable = session.x().create_resource_object("window", window).get_attributes().map_state
        return window if viewable == X.IsViewable else None
    return wait_until(found, timeout, "the restarted window", interval=0.2)


def window_pid(session, window):
    out = subprocess.run(["xdotool", "getwindowpid", str(window)], env=session.env,
                         capture_output=True, text=True, timeout=TOOL_PATIENCE)
    return int(out.stdout.strip()) if out.stdout.strip() else None


def differs(a, b, threshold=6.0):
    """Whether two pictures differ: the mean colour difference over a grid."""
    total, count = 0, 0
    for y in range(0, min(a.height, b.height), 8):
        for x in range(0, min(a.width, b.width), 8):
            pa, pb = a.pixel(x, y), b.pixel(x, y)
            total += sum(abs(pa[i] - pb[i]) for i in range(3))
            count += 3
    return total / max(count, 1) > threshold


# Frames between two screenshots that are to show different frames: a frame may
# reach the window in more than one piece.
FRAMES_APART = 2

# Frames drawn after the picture changed before it is kept: the first frame of a
# screen may still carry the glow of the one before.
SETTLE_FRAMES = 3


def steady(session, timeout=PATIENCE):
    """A screenshot once two in a row, with new frames drawn between them, look
    alike (a menu: only its sky moves a little). Frames, not time, keep them apart:
    two screenshots of one slow frame would look alike whatever it shows."""
    frames = session.frames()
    last = [session.screenshot()]

    def still():
        frames.wait(FRAMES_APART, timeout)
        image = session.screenshot()
        alike = not differs(image, last[0], threshold=3.0)
        last[0] = image
        return image if alike else None
    return wait_until(still, timeout, "a still picture", interval=0.05)


def picture(session, name, unlike, timeout=PATIENCE, frames=SETTLE_FRAMES):
    """A screenshot kept as name, once the window no longer shows the picture
    unlike (taken before the change) and frames more have been drawn: the screen
    line is written while the frame is drawn, the picture shows a frame or two
    later, and the first frame of a screen is not yet the screen a player looks
    at."""
    counter = session.frames()
    wait_until(lambda: differs(session.screenshot(), unlike), timeout,
               "the picture of %s" % name, interval=0.1)
    counter.wait(frames, timeout, "frames of %s" % name)
    return session.screenshot(name)


def check_sanitizers(session):
    for line in session.lines():
        check(not any(mark in line for mark in SANITIZER_MARKS),
              "a sanitizer reported:\n%s" % session.output()[-20000:])


def write_home_file(session, relative, data):
    path = os.path.join(session.home, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def use_service(session, service):
    """Points the game at the local test service."""
    write_home_file(session, ".toruna/highscore_url", service.base_url + "\n")


# --- the local highscore file -------------------------------------------------------
# An independent writer of the stored format: a table written here must be read by
# the game, so a change of the format (which players' files rely on) shows.

_SALT_BEFORE = "T0rUn4-sAlt:"
_SALT_AFTER = ":h1GhsC0r3s!"
_MULTIPLIERS = (31, 131, 1031, 7919, 65537, 2654435761)
_ADDENDS = (7, 101, 4099, 12289, 786433, 40503)
_FACTORS = (16777619, 31, 1103515245, 69069, 2246822519, 3266489917)


def _check_line(records):
    text = _SALT_BEFORE + "%d " % len(records)
    for name, seconds, score in records:
        text += "%s %d %d " % (name, seconds, score)
    text += _SALT_AFTER
    acc = [0] * 6
    for byte in text.encode("latin-1"):
        signed = byte - 256 if byte > 127 else byte
        for k in range(6):
            acc[k] = (acc[k] * _FACTORS[k] + signed * _MULTIPLIERS[k] + _ADDENDS[k]) & 0xFFFFFFFF
    line = ""
    for a in acc:
        value = a - (1 << 32) if a & 0x80000000 else a
        remainder = abs(value) % 40 * (1 if value >= 0 else -1)
        line += chr(ord("P") + remainder)
    return line


def highscore_file(records):
    """The text of a .highscore file with the records (name, seconds, score)."""
    text = "%d\n" % len(records)
    for name, seconds, score in records:
        text += "%d %s\n%d\n%d\n" % (len(name), name, seconds, score)
    return text + _check_line(records) + "\n"


def read_highscore_file(data):
    """The records (name, seconds, score) of a .highscore file; checks its check line."""
    text = data.decode("latin-1")
    lines = text.split("\n")
    count = int(lines[0])
    records = []
    for i in range(count):
        length, _, name = lines[1 + 3 * i].partition(" ")
        check(int(length) == len(name), "name length in %r" % lines[1 + 3 * i])
        records.append((name, int(lines[2 + 3 * i]), int(lines[3 + 3 * i])))
    check(lines[1 + 3 * count] == _check_line(records), "check line of %r" % text)
    return records
