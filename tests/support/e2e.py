"""Driver for end-to-end tests: runs a program (normally the real game) as a
player would meet it, under an Xvfb of its own, with a fresh HOME and a fresh
copy of the assembled data folder; sends keys, takes screenshots, closes the
window and collects the output, the exit code and the files written under HOME.

Every wait is bounded: a wait that runs out raises TimeoutError. The bounds are
generous (PATIENCE): a sanitizer build with a software renderer on a busy or a
two-core machine may take seconds for a frame, and a test waits on what it
needs (a window, a picture, a number of frames drawn), never for a set time.
"""

import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from Xlib import X, display as xdisplay, protocol
from Xlib.ext import damage

# The longest one step of a test may wait: the sanitizers and a software renderer
# on a machine busy with other tests can take seconds for a frame.
PATIENCE = 120

# The longest a helper program (xdotool) may take for one call.
TOOL_PATIENCE = 60


class Image:
    """A screenshot: width, height and RGB pixels, rows top-down."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def mean(self, x0=0, y0=0, x1=None, y1=None):
        """Mean colour of the rectangle [x0, x1) x [y0, y1)."""
        x1 = self.width if x1 is None else x1
        y1 = self.height if y1 is None else y1
        sums = [0, 0, 0]
        n = 0
        for y in range(y0, y1):
            row = (y * self.width) * 3
            for x in range(x0, x1):
                i = row + x * 3
                sums[0] += self.rgb[i]
                sums[1] += self.rgb[i + 1]
                sums[2] += self.rgb[i + 2]
                n += 1
        return tuple(s / max(n, 1) for s in sums)

    def distinct_colours(self, step=4):
        """Number of distinct colours on a grid of every step-th pixel."""
        seen = set()
        for y in range(0, self.height, step):
            for x in range(0, self.width, step):
                seen.add(self.pixel(x, y))
        return len(seen)

    def save_png(self, path):
        raw = bytearray()
        stride = self.width * 3
        for y in range(self.height):
            raw.append(0)
            raw += self.rgb[y * stride:(y + 1) * stride]

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 6))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def wait_until(predicate, timeout, what, interval=0.05):
    """Calls predicate until it returns something true; raises after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


class Xvfb:
    """An X server of one test's own, on a display number it picks itself."""

    def __init__(self, workdir, size="1280x1024x24"):
        self.log = open(os.path.join(workdir, "xvfb.log"), "wb")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size,
             "-nolisten", "tcp", "-noreset", "+extension", "GLX"],
            pass_fds=(write_end,), stdout=self.log, stderr=self.log, stdin=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + PATIENCE
        os.set_blocking(read_end, False)
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.process.poll() is not None:
                os.close(read_end)
                self.stop()
                raise TimeoutError("Xvfb did not start")
            try:
                part = os.read(read_end, 16)
                number += part
            except BlockingIOError:
                time.sleep(0.05)
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        # A key held down by a test is one press, as long as it is held: the game
        # takes every repeat for a new press.
        d = xdisplay.Display(self.display)
        d.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOff)
        d.sync()
        d.close()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        self.log.close()


class Frames:
    """Counts the pictures a program puts into one window, as the X server's DAMAGE
    extension reports them: every change of the window's contents since the last
    count is at least one new frame (several frames drawn between two counts
    count once). Screenshots change nothing."""

    def __init__(self, display_name, window):
        self.window = window
        self._display = xdisplay.Display(display_name)
        # The server reports nothing to a client that has not asked for the version.
        self._display.damage_query_version()
        target = self._display.create_resource_object("window", window)
        self._damage = target.damage_create(damage.DamageReportNonEmpty)
        self._display.sync()
        self._seen = 0

    def count(self):
        """The number of frames shown since the counter was made."""
        self._display.sync()
        while self._display.pending_events():
            event = self._display.next_event()
            if event.type == self._display.extension_event.DamageNotify:
                self._seen += 1
                # The next picture makes the region non-empty again: one event each.
                self._display.damage_subtract(self._damage, 0, 0)
        self._display.sync()
        return self._seen

    def wait(self, frames, timeout=PATIENCE, what="frames"):
        """Waits until frames more pictures have been shown; returns the count."""
        goal = self.count() + frames
        wait_until(lambda: self.count() >= goal, timeout, "%d more %s drawn" % (frames, what),
                   interval=0.02)
        return self._seen

    def close(self):
        self._display.close()


def process_cpu_seconds(pid):
    """The processor time (user and system, all threads, and that of the children it
    waited for) that a process has used, from /proc; also readable once it has ended
    and is not yet reaped. None when gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return None
    # utime, stime, cutime and cstime are the 14th to 17th fields; the list starts
    # at the 3rd (the state).
    return sum(int(f) for f in fields[11:15]) / os.sysconf("SC_CLK_TCK")


class Session:
    """One run of a program as a player would start it.

    program: the command (default: the game binary from TORUNA_BINARY) and args.
    home: an existing HOME folder to reuse (default: a new empty one).
    display: False runs the program without any X display.
    prepare: called with the session before the program starts, when HOME and
    the data folder exist (to put files there or damage them).
    """

    def __init__(self, args=(), program=None, home=None, display=True, env=None, name="run",
                 prepare=None):
        self.workdir = tempfile.mkdtemp(prefix="toruna-e2e-")
        self.artifacts = os.environ.get("TORUNA_ARTIFACTS", os.path.join(self.workdir, "artifacts"))
        os.makedirs(self.artifacts, exist_ok=True)
        self.name = name
        self.home = home or os.path.join(self.workdir, "home")
        os.makedirs(self.home, exist_ok=True)
        self.data = os.path.join(self.workdir, "data")
        source_data = os.environ.get("TORUNA_DATA")
        if source_data and os.path.isdir(source_data):
            shutil.copytree(source_data, self.data, symlinks=True)
        else:
            os.makedirs(self.data)
        self.xvfb = Xvfb(self.workdir) if display else None
        self._x = None
        self._frames = None
        self.cpu_seconds = None

        environment = dict(os.environ)
        environment.pop("DISPLAY", None)
        environment.update({
            "HOME": self.home,
            "LIBGL_ALWAYS_SOFTWARE": "1",
            "ALSOFT_DRIVERS": "null",
        })
        if self.xvfb:
            environment["DISPLAY"] = self.xvfb.display
        environment.update(env or {})
        self.env = environment

        if prepare:
            try:
                prepare(self)
            except BaseException:
                if self.xvfb:
                    self.xvfb.stop()
                raise
        command = list(program) if program else [os.environ["TORUNA_BINARY"]]
        command += list(args)
        self.stdout_path = os.path.join(self.workdir, "stdout.txt")
        self._stdout = open(self.stdout_path, "wb")
        self.process = subprocess.Popen(command, cwd=self.data, env=environment,
                                        stdout=self._stdout, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL)
        self.returncode = None

    # --- the window -------------------------------------------------------
    def x(self):
        if self._x is None:
            self._x = xdisplay.Display(self.xvfb.display)
        return self._x

    def _find_window(self, title):
        out = subprocess.run(["xdotool", "search", "--name", "^%s$" % title],
                             env=self.env, capture_output=True, text=True, timeout=TOOL_PATIENCE)
        ids = [int(w) for w in out.stdout.split()]
        return ids[-1] if ids else None

    def wait_window(self, title="TORUNA", timeout=PATIENCE):
        """Waits until a window of that title is mapped (viewable); returns its id."""
        def found():
            if self.process.poll() is not None:
                raise RuntimeError("program ended (exit %s) before its window appeared:\n%s"
                                   % (self.process.returncode, self.output()))
            window = self._find_window(title)
            if window is None:
                return None
            attributes = self.x().create_resource_object("window", window).get_attributes()
            return window if attributes.map_state == X.IsViewable else None
        self.window = wait_until(found, timeout, "window %r" % title, interval=0.2)
        return self.window

    def window_size(self):
        geometry = self.x().create_resource_object("window", self.window).get_geometry()
        return geometry.width, geometry.height

    def key(self, *keys, delay_ms=50):
        """Sends key strokes (xdotool key names, e.g. "Return", "Escape", "Up") at once,
        without waiting for the program: strokes that fall into one slow frame count
        as one press. A test that needs every press held until the program acted on it
        uses key_down and key_up around a wait (tests/e2e/game_e2e.py does)."""
        self.focus()
        subprocess.run(["xdotool", "key", "--delay", str(delay_ms)] + list(keys),
                       env=self.env, timeout=TOOL_PATIENCE, check=True)

    def focus(self):
        """Gives the window the keyboard focus (the keys go to the focused window)."""
        subprocess.run(["xdotool", "windowfocus", "--sync", str(self.window)],
                       env=self.env, timeout=TOOL_PATIENCE, check=False)

    def key_down(self, key):
        subprocess.run(["xdotool", "keydown", key], env=self.env, timeout=TOOL_PATIENCE,
                       check=True)

    def key_up(self, key):
        subprocess.run(["xdotool", "keyup", key], env=self.env, timeout=TOOL_PATIENCE,
                       check=True)

    def frames(self):
        """The frame counter of the window (made at the first call for each window)."""
        if self._frames is None or self._frames.window != self.window:
            if self._frames is not None:
                self._frames.close()
            self._frames = Frames(self.xvfb.display, self.window)
        return self._frames

    def screenshot(self, name=None, window=True):
        """Takes a screenshot of the window (or the whole screen) and keeps it as a PNG."""
        d = self.x()
        if window and getattr(self, "window", None):
            target = d.create_resource_object("window", self.window)
        else:
            target = d.screen().root
        geometry = target.get_geometry()
        reply = target.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
        data = reply.data
        rgb = bytearray(geometry.width * geometry.height * 3)
        # 24-bit visuals come as 32-bit little-endian BGRX pixels.
        rgb[0::3] = data[2::4]
        rgb[1::3] = data[1::4]
        rgb[2::3] = data[0::4]
        image = Image(geometry.width, geometry.height, rgb)
        if name:
            image.save_png(os.path.join(self.artifacts, "%s-%s.png" % (self.name, name)))
        return image

    def close_window(self):
        """Asks the window to close, as a window manager's close button does."""
        d = self.x()
        window = d.create_resource_object("window", self.window)
        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=0)
        d.flush()

    def end_display(self):
        """Ends the program's X server under it, as the end of a desktop session does.
        The test's own connections to it go first."""
        self._close_connections()
        self.xvfb.stop()

    # --- the process --------------------------------------------------------
    def wait_exit(self, timeout=PATIENCE):
        """Waits for the program to end; returns its exit code. Keeps the processor
        time it used in cpu_seconds (None when something else reaped it first)."""
        def ended():
            try:
                # Seen ended but not reaped: its processor time is still in /proc.
                return os.waitid(os.P_PID, self.process.pid,
                                 os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None
            except ChildProcessError:
                return True
        try:
            wait_until(ended, timeout, "the program to end")
        except TimeoutError:
            self.process.kill()
            self.process.wait(timeout=TOOL_PATIENCE)
            raise TimeoutError("program did not end within %s s:\n%s" % (timeout, self.output()))
        if self.process.returncode is None:
            self.cpu_seconds = process_cpu_seconds(self.process.pid)
        self.returncode = self.process.wait(timeout=TOOL_PATIENCE)
        return self.returncode

    def wait_output(self, text, timeout=PATIENCE):
        """Waits until the program's output contains text."""
        return wait_until(lambda: text in self.output(), timeout, "output %r" % text, interval=0.1)

    def output(self):
        self._stdout.flush()
        with open(self.stdout_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def lines(self):
        return self.output().splitlines()

    def home_file(self, relative):
        """Contents of a file under HOME, or None when it does not exist."""
        path = os.path.join(self.home, relative)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def home_files(self):
        found = []
        for root, _, files in os.walk(self.home):
            for f in files:
                found.append(os.path.relpath(os.path.join(root, f), self.home))
        return sorted(found)

    def dump_threads(self):
        """Keeps the program's thread stacks among the artifacts (when gdb is there
        and may attach): a program still running when its test ends may hang."""
        gdb = shutil.which("gdb")
        if not gdb or self.process.poll() is not None:
            return
        path = os.path.join(self.artifacts, "%s-threads.txt" % self.name)
        with open(path, "wb") as out:
            try:
                subprocess.run([gdb, "-batch", "-p", str(self.process.pid),
                                "-ex", "thread apply all bt 30"],
                               stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                               timeout=60)
            except subprocess.TimeoutExpired:
                pass

    def _close_connections(self):
        """Closes the test's own connections to the program's X server."""
        if self._frames is not None:
            self._frames.close()
            self._frames = None
        if self._x is not None:
            self._x.close()
            self._x = None

    def stop(self):
        self._close_connections()
        if self.process.poll() is None:
            self.dump_threads()
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        self._stdout.close()
        if self.xvfb:
            self.xvfb.stop()
        with open(os.path.join(self.artifacts, "%s-stdout.txt" % self.name), "wb") as f:
            with open(self.stdout_path, "rb") as src:
                f.write(src.read())

    def cleanup(self, keep_home=False):
        self.stop()
        if not keep_home:
            shutil.rmtree(self.workdir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.cleanup()
        return False


def selected_cases(cases):
    """The names of the cases to run: those named on the command line (each a ctest
    test of its own, with its own time-out), or all. TORUNA_E2E_CASES, when set,
    lists the cases the build registered: they must be the script's cases, so that
    a case added to one list and not the other is not silently left out."""
    names = list(cases)
    registered = os.environ.get("TORUNA_E2E_CASES")
    if registered is not None:
        check(sorted(registered.split(",")) == sorted(names),
              "the build registers the cases %s, the script has %s" % (registered, names))
    wanted = sys.argv[1:] or names
    unknown = [w for w in wanted if w not in names]
    check(not unknown, "no such case: %s (the cases: %s)" % (unknown, names))
    return wanted


def check(condition, message):
    """An assertion that also holds under python -O."""
    if not condition:
        raise AssertionError(message)
