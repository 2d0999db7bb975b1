"""The test highscore service itself, as the end-to-end tests use it from Python:
the three requests, the records, every fault mode, stopping, and the command line."""

import http.client
import socket
import subprocess
import sys
import time
import urllib.error
import urllib.request

from highscore_service import HighscoreService


def check(condition, what):
    if not condition:
        print("FAILED: " + what)
        sys.exit(1)


def get(url, timeout=60):
    try:
        with urllib.request.urlopen(url, timeout=timeout) as reply:
            return reply.status, reply.read()
    except urllib.error.HTTPError as error:
        return error.code, error.read()


def wait_for(condition, what, timeout=60):
    deadline = time.monotonic() + timeout
    while not condition():
        check(time.monotonic() < deadline, "timed out waiting for " + what)
        time.sleep(0.05)


def head_of(port, path):
    """Status and announced length, without reading the body."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    connection.request("GET", path)
    reply = connection.getresponse()
    result = reply.status, reply.getheader("Content-Length")
    connection.close()
    return result


with HighscoreService() as service:
    base = service.base_url
    check(base.startswith("http://127.0.0.1:") and base.endswith("/toruna/highscore/"), base)

    check(get(base + "?getposition=1&score=5&version=1.0") == (200, b"7"), "position")
    check(get(base + "?ingame=true&limit=10&version=1.0") == (200, b"AAA   300\n\nBBB   200\nCCC   100\n"), "list")
    form = b"submit=true&user=A%2BB+C%20D&extra=%7B%7D"
    with urllib.request.urlopen(urllib.request.Request(base, data=form), timeout=60) as reply:
        check(reply.read() == b"OK", "submission answered OK")
    check(get("http://127.0.0.1:%d/other/" % service.port)[0] == 404, "other paths are not found")

    records = service.requests()
    check([r["method"] for r in records] == ["GET", "GET", "POST", "GET"], "recorded methods %r" % records)
    check(records[0]["query"] == "getposition=1&score=5&version=1.0", "raw query")
    check(records[2]["body"] == form.decode(), "raw body")
    check(records[2]["items"] == [("submit", "true"), ("user", "A+B C D"), ("extra", "{}")],
          "decoded items %r" % (records[2]["items"],))
    service.clear()
    check(service.requests() == [], "clear")

    service.set_mode("error")
    status, body = get(base + "?getposition=1")
    check(status == 500 and b"Internal Server Error" in body, "error mode")
    service.set_mode("garbage")
    status, body = get(base + "?getposition=1")
    check(status == 200 and len(body) == 2000 and not body.isascii(), "garbage mode")
    service.set_mode("huge")
    list_path = "/toruna/highscore/?ingame=true"
    check(head_of(service.port, list_path) == (200, str(10 * 1024 * 1024)), "huge mode")
    service.set_mode("huge-stream")
    check(head_of(service.port, list_path) == (200, None), "huge-stream mode has no length")
    for mode in ("hang", "drip"):
        service.set_mode(mode, 1.0)  # a drip slower than the reader's patience
        try:
            get(base + "?getposition=1", timeout=0.6)
            check(False, mode + " mode answered in time")
        except (socket.timeout, TimeoutError, urllib.error.URLError):
            pass
    # A hanging request notes when its client gives up.
    service.set_mode("hang")
    before = len(service.requests())
    connection = http.client.HTTPConnection("127.0.0.1", service.port, timeout=60)
    connection.request("GET", "/toruna/highscore/?getposition=1")
    wait_for(lambda: len(service.requests()) > before, "the hanging request")
    check("closed" not in service.requests()[-1], "closed before the client closed")
    gave_up = time.time()
    connection.close()
    wait_for(lambda: "closed" in service.requests()[-1], "the close of the hanging request")
    check(service.requests()[-1]["closed"] >= gave_up, "closed at %r" % service.requests()[-1])
    service.set_mode("slow", 0.2)
    check(get(base + "?getposition=1") == (200, b"7"), "slow mode answers")
    check(len(service.requests()) == 8, "every request recorded, faults included")
    port = service.port

# Down: nothing listens any more.
try:
    get("http://127.0.0.1:%d/toruna/highscore/" % port, timeout=2)
    check(False, "a stopped service answered")
except urllib.error.URLError:
    pass

# From the command line it says its port first and ends on SIGTERM.
process = subprocess.Popen([sys.executable, "-m", "highscore_service"], stdout=subprocess.PIPE, text=True)
try:
    line = process.stdout.readline()
    check(line.startswith("PORT "), "first line %r" % line)
    check(get("http://127.0.0.1:%d/toruna/highscore/?getposition=1" % int(line.split()[1])) == (200, b"7"),
          "the command-line service answers")
finally:
    process.terminate()
    check(process.wait(timeout=60) is not None, "ends on SIGTERM")
print("highscore service self-test passed")
