"""Runs the game as a player starts it and watches it from outside: under an
Xvfb of its own with Mesa's software renderer, OpenAL on its null backend and
a fresh HOME; finds its window, grabs pictures of it, presses keys and reads
its resident memory from /proc. Shared by the start-up benchmark and the soak
script. Every wait is bounded."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))

from e2e import Image, Xvfb, wait_until  # noqa: E402  (path set above)
from Xlib import X, display as xdisplay  # noqa: E402

__all__ = ["Display", "GameRun", "FrameLog", "Image", "wait_until", "load_average", "default_build",
           "copy_data"]


def default_build():
    """The optimised build that ./bench.sh makes."""
    return os.path.join(SOURCE, "build-bench")


def copy_data(data):
    """A copy of the data folder to run the game in: the game writes files there
    (the models' tangent files), which must not reach the build's own folder."""
    folder = tempfile.mkdtemp(prefix="toruna-bench-data-")
    copy = os.path.join(folder, "data")
    shutil.copytree(data, copy, symlinks=True)
    return copy


def load_average():
    with open("/proc/loadavg") as f:
        return tuple(float(v) for v in f.read().split()[:3])


def slope(points):
    """Least-squares slope of (x, y) points; 0 for fewer than two."""
    if len(points) < 2:
        return 0.0
    n = float(len(points))
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    sxx = sum((x - mx) ** 2 for x, _ in points)
    sxy = sum((x - mx) * (y - my) for x, y in points)
    return sxy / sxx if sxx else 0.0


class FrameLog:
    """The "Frames:" lines a game started with -debug writes (one at the first
    frame of every state, one every 25 frames), read from its output as it grows:

        Debug:   Frames: 1271 drawn, the first of StateGame, live heap 126903 KB

    The live heap is there in sanitizer builds only. Each line read becomes a
    sample {"frame", "state" (the state current then), "begins" (the state
    began at that frame), "live_kb" (None without it), "second" (when it was
    read)}."""

    LINE = re.compile(r"^Debug:   Frames: (\d+) drawn(?:, the first of (\S+))?(?:, live heap (\d+) KB)?$")

    def __init__(self, path):
        self.path = path
        self._offset = 0
        self._partial = b""
        self.samples = []
        self.state = None
        self.progressed = time.monotonic()  # when the last new frame was read

    @property
    def frames(self):
        """The last frame reported so far (0 before the first)."""
        return self.samples[-1]["frame"] if self.samples else 0

    def poll(self):
        """Reads the lines written since the last call; returns their samples."""
        try:
            with open(self.path, "rb") as f:
                f.seek(self._offset)
                data = f.read()
        except OSError:
            return []
        self._offset += len(data)
        lines = (self._partial + data).split(b"\n")
        self._partial = lines.pop()
        now = time.monotonic()
        new = []
        for raw in lines:
            match = self.LINE.match(raw.decode("utf-8", "replace").rstrip("\r"))
            if not match:
                continue
            frame, begins, live = match.groups()
            if begins:
                self.state = begins
            sample = {"frame": int(frame), "state": self.state, "begins": begins is not None,
                      "live_kb": int(live) if live else None, "second": now}
            if sample["frame"] > self.frames:
                self.progressed = now
            self.samples.append(sample)
            new.append(sample)
        return new

    def seconds_without_progress(self):
        return time.monotonic() - self.progressed


class Display:
    """An Xvfb and one X connection to it; several runs may use it one after another."""

    def __init__(self, size="1280x1024x24"):
        self.workdir = tempfile.mkdtemp(prefix="toruna-bench-x-")
        self.xvfb = Xvfb(self.workdir, size)
        self.name = self.xvfb.display
        self.x = xdisplay.Display(self.name)

    def close(self):
        self.x.close()
        self.xvfb.stop()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


def _settings_files(home, settings):
    """Writes settings lines ({"settings.j": {"GAME_TIME_TO_DEMOMODE_SECS": "1"}, ...})."""
    folder = os.path.join(home, ".toruna")
    os.makedirs(folder, exist_ok=True)
    for name, values in (settings or {}).items():
        tag = name.split(".", 1)[1]
        with open(os.path.join(folder, name), "w") as f:
            for key in sorted(values):
                f.write("%s %s %s\n" % (tag, key, values[key]))


class GameRun:
    """One start of the game binary in the data folder, on the given display, with
    the given HOME (default: a new empty one)."""

    def __init__(self, display, binary, data, args=(), settings=None, log_path=None, env=None,
                 home=None):
        self.display = display
        self.home = home or tempfile.mkdtemp(prefix="toruna-bench-home-")
        _settings_files(self.home, settings)
        os.makedirs(os.path.join(self.home, ".cache"), exist_ok=True)
        environment = dict(os.environ)
        environment.update({
            "DISPLAY": display.name,
            "HOME": self.home,
            "LIBGL_ALWAYS_SOFTWARE": "1",
            "ALSOFT_DRIVERS": "null",
            # Mesa keeps its shader cache under the account's home folder, not
            # HOME: kept with this HOME (where a player's is, ~/.cache), a first
            # start finds it empty and the next ones filled.
            "MESA_SHADER_CACHE_DIR": os.path.join(self.home, ".cache", "mesa_shader_cache"),
        })
        environment.update(env or {})
        self.env = environment
        self.log_path = log_path or os.path.join(self.home, "stdout.txt")
        self._log = open(self.log_path, "wb")
        self.window = None
        self.started = time.monotonic()
        self.process = subprocess.Popen([binary] + list(args), cwd=data, env=environment,
                                        stdout=self._log, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL)

    def seconds(self):
        """Seconds since the program was started."""
        return time.monotonic() - self.started

    def alive(self):
        return self.process.poll() is None

    def find_window(self):
        """The mapped top-level window titled TORUNA, or None."""
        root = self.display.x.screen().root
        for child in root.query_tree().children:
            try:
                if child.get_wm_name() == "TORUNA" and \
                        child.get_attributes().map_state == X.IsViewable:
                    return child
            except Exception:  # the window went away meanwhile
                continue
        return None

    def wait_window(self, timeout):
        def found():
            if not self.alive():
                raise RuntimeError("the game ended (exit %s) before its window appeared:\n%s"
                                   % (self.process.returncode, self.output()))
            return self.find_window()
        self.window = wait_until(found, timeout, "the game's window", interval=0.002)
        return self.window

    def grab(self, x=0, y=0, width=None, height=None):
        """The window's pixels (all, or the given rectangle) as an Image."""
        geometry = self.window.get_geometry()
        width = geometry.width - x if width is None else width
        height = geometry.height - y if height is None else height
        data = self.window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
        rgb = bytearray(width * height * 3)
        rgb[0::3] = data[2::4]
        rgb[1::3] = data[1::4]
        rgb[2::3] = data[0::4]
        return Image(width, height, rgb)

    def size(self):
        geometry = self.window.get_geometry()
        return geometry.width, geometry.height

    def key(self, *keys):
        """Key strokes as xdotool names ("Return", "Escape", "Down")."""
        subprocess.run(["xdotool", "windowfocus", "--sync", str(self.window.id)],
                       env=self.env, timeout=10, check=False, capture_output=True)
        subprocess.run(["xdotool", "key", "--delay", "80"] + list(keys),
                       env=self.env, timeout=30, check=True, capture_output=True)

    def status(self):
        """The memory figures of /proc/<pid>/status in KB (VmRSS, VmHWM, RssAnon,
        RssFile, ...); empty once the program ended."""
        values = {}
        try:
            with open("/proc/%d/status" % self.process.pid) as f:
                for line in f:
                    name, _, rest = line.partition(":")
                    if rest.strip().endswith("kB"):
                        values[name] = int(rest.split()[0])
        except OSError:
            return {}
        return values

    def memory_kb(self):
        """(resident now, peak resident) in KB, from /proc; (0, 0) once the program ended."""
        values = self.status()
        return values.get("VmRSS", 0), values.get("VmHWM", 0)

    def cpu_seconds(self):
        """Processor time the program used so far (all its threads, user and system)."""
        try:
            with open("/proc/%d/stat" % self.process.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            return 0.0
        return (int(fields[11]) + int(fields[12])) / float(os.sysconf("SC_CLK_TCK"))

    def output(self):
        if not self._log.closed:
            self._log.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def close(self, timeout=30):
        """Closes the window as a window manager would; returns the exit code (None if it
        had to be killed)."""
        code = None
        if self.alive() and self.window is not None:
            from Xlib import protocol
            x = self.display.x
            protocols = x.intern_atom("WM_PROTOCOLS")
            delete = x.intern_atom("WM_DELETE_WINDOW")
            event = protocol.event.ClientMessage(window=self.window, client_type=protocols,
                                                 data=(32, [delete, X.CurrentTime, 0, 0, 0]))
            self.window.send_event(event, event_mask=0)
            x.flush()
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=10)
        self._log.close()
        return code


def picture_shown(image):
    """The loading picture (or anything) in the middle of the window."""
    return sum(image.mean()) > 30


def menu_shown(image):
    """The menu: its sky (stars) and its texts reach into the window's left edge,
    which stays black around the loading picture (400 pixels in the middle)."""
    right = max((image.width - 400) // 2 - 8, 8)
    bright = 0
    for y in range(0, image.height, 2):
        for x in range(0, right, 2):
            if max(image.pixel(x, y)) > 60:
                bright += 1
                if bright >= 12:
                    return True
    return False
