#!/usr/bin/env python3
"""A stand-in for the online highscore service, for tests.

It listens on 127.0.0.1 on a port the system picks, answers the game's three
requests under /toruna/highscore/ and records every one of them. Fault modes make
it misbehave the ways a real service or network can:

  normal    answers as the service does
  hang      takes the request and never answers; the record of the request
            gets "closed", the time the client gave up and closed the connection
  slow      answers normally after `delay` seconds (the answer as it was when
            the request arrived)
  drip      sends a header and then one byte of the body every `delay` seconds
  error     HTTP 500 with an HTML error page
  garbage   HTTP 200 with binary junk
  huge      HTTP 200 with a body of 10 MB (its length announced)
  huge-stream  the same without a length, ended by closing the connection

"Down" is the service not running at all: stop it, and its port refuses connections.

Control requests (never recorded, never affected by the mode):

  GET  /_control/mode?set=<mode>[&delay=<seconds>]
  POST /_control/position     body: the reply to position requests (default "7")
  POST /_control/list         body: the reply to list requests
  GET  /_control/requests     JSON: every recorded request, oldest first
  GET  /_control/clear        forgets the recorded requests

From the command line it prints "PORT <n>" on its first output line and serves
until it is stopped (SIGTERM or SIGINT). From Python:

    with HighscoreService() as service:
        url = service.base_url          # http://127.0.0.1:<port>/toruna/highscore/
        service.set_mode("error")
        service.requests()              # list of dicts
"""

import http.server
import json
import random
import select
import signal
import sys
import threading
import time
import urllib.parse

BASE_PATH = "/toruna/highscore/"
DEFAULT_LIST = "AAA   300\n\nBBB   200\nCCC   100\n"
HANG_LIMIT_SECONDS = 120


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "HighscoreTestService/1.0"

    def log_message(self, format, *args):  # quiet: the tests read the records
        pass

    # --- plumbing -------------------------------------------------------

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def _send(self, status, body, content_type="text/plain", length=True):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        try:
            self.wfile.write(body)
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    # --- requests -------------------------------------------------------

    def do_GET(self):
        self._handle("GET", b"")

    def do_POST(self):
        self._handle("POST", self._body())

    def _handle(self, method, body):
        service = self.server.service
        parsed = urllib.parse.urlsplit(self.path)
        if parsed.path.startswith("/_control/"):
            self._control(parsed, body)
            return
        entry = service.record(method, parsed, body)
        # The answer is taken when the request arrives, however late it is sent.
        status, reply = self._answer(method, parsed)
        mode, delay = service.mode()
        if mode == "hang":
            self._hang(entry)
            self.close_connection = True
            return
        if mode == "slow":
            if service.stopping.wait(delay):
                return
        if mode == "error":
            self._send(500, b"<html><head><title>500 Internal Server Error</title></head>"
                            b"<body><h1>Internal Server Error</h1></body></html>", "text/html")
            return
        if mode == "garbage":
            junk = bytes(random.Random(7).randrange(256) for _ in range(2000))
            self._send(200, junk, "application/octet-stream")
            return
        if mode in ("huge", "huge-stream"):
            self._huge(mode == "huge")
            return
        if mode == "drip":
            self._drip(status, reply or b"1", delay)
            return
        self._send(status, reply)

    def _answer(self, method, parsed):
        service = self.server.service
        if parsed.path != BASE_PATH:
            return 404, b"<html><body><h1>404 Not Found</h1></body></html>"
        query = dict(urllib.parse.parse_qsl(parsed.query, keep_blank_values=True))
        if method == "POST":
            return 200, b"OK"
        if query.get("getposition") == "1":
            return 200, service.position.encode("latin-1")
        if query.get("ingame") == "true":
            return 200, service.list.encode("latin-1")
        return 404, b"<html><body><h1>404 Not Found</h1></body></html>"

    def _hang(self, entry):
        """Answers nothing; notes when the client closes the connection."""
        service = self.server.service
        deadline = time.monotonic() + HANG_LIMIT_SECONDS
        while not service.stopping.is_set() and time.monotonic() < deadline:
            readable, _, _ = select.select([self.connection], [], [], 0.05)
            if not readable:
                continue
            try:
                data = self.connection.recv(4096)
            except OSError:
                data = b""
            if not data:
                service.note_closed(entry)
                return

    def _huge(self, announce):
        size = 10 * 1024 * 1024
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        if announce:
            self.send_header("Content-Length", str(size))
        else:
            self.send_header("Connection", "close")
        self.close_connection = True
        self.end_headers()
        line = b"1234567890" * 6 + b"\n"
        chunk = line * (65536 // len(line))
        sent = 0
        try:
            while sent < size and not self.server.service.stopping.is_set():
                self.wfile.write(chunk)
                sent += len(chunk)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def _drip(self, status, body, delay):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body) + 1000))
        self.close_connection = True
        self.end_headers()
        try:
            for byte in (body + b" " * 1000):
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
                if self.server.service.stopping.wait(delay):
                    return
        except (BrokenPipeError, ConnectionResetError):
            pass

    def _control(self, parsed, body):
        service = self.server.service
        query = dict(urllib.parse.parse_qsl(parsed.query, keep_blank_values=True))
        command = parsed.path[len("/_control/"):]
        if command == "mode":
            service.set_mode(query.get("set", "normal"), float(query.get("delay", "0.5")))
            self._send(200, b"mode " + service.mode()[0].encode())
        elif command == "position":
            service.position = body.decode("latin-1")
            self._send(200, b"OK")
        elif command == "list":
            service.list = body.decode("latin-1")
            self._send(200, b"OK")
        elif command == "requests":
            self._send(200, json.dumps(service.requests()).encode(), "application/json")
        elif command == "clear":
            service.clear()
            self._send(200, b"OK")
        else:
            self._send(404, b"unknown control")


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


class HighscoreService:
    """The test service; start() (or `with`) serves on a thread of its own."""

    MODES = ("normal", "hang", "slow", "drip", "error", "garbage", "huge", "huge-stream")

    def __init__(self):
        self._lock = threading.Lock()
        self._records = []
        self._mode = ("normal", 0.5)
        self.position = "7"
        self.list = DEFAULT_LIST
        self.stopping = threading.Event()
        self._server = _Server(("127.0.0.1", 0), _Handler)
        self._server.service = self
        self._thread = None

    @property
    def port(self):
        return self._server.server_address[1]

    @property
    def base_url(self):
        return "http://127.0.0.1:%d%s" % (self.port, BASE_PATH)

    def start(self):
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()
        return self

    def serve(self):
        self._server.serve_forever()

    def stop(self):
        self.stopping.set()
        self._server.shutdown()
        self._server.server_close()
        if self._thread:
            self._thread.join(5)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def set_mode(self, mode, delay=0.5):
        if mode not in self.MODES:
            raise ValueError("unknown mode %r" % mode)
        with self._lock:
            self._mode = (mode, delay)

    def mode(self):
        with self._lock:
            return self._mode

    def record(self, method, parsed, body):
        text = body.decode("latin-1")
        entry = {
            "method": method,
            "path": parsed.path,
            "query": parsed.query,
            "query_items": urllib.parse.parse_qsl(parsed.query, keep_blank_values=True),
            "body": text,
            "items": urllib.parse.parse_qsl(text, keep_blank_values=True, encoding="latin-1")
            if method == "POST" else [],
            "time": time.time(),
        }
        with self._lock:
            self._records.append(entry)
        return entry

    def note_closed(self, entry):
        with self._lock:
            entry["closed"] = time.time()

    def requests(self):
        with self._lock:
            return [dict(entry) for entry in self._records]

    def clear(self):
        with self._lock:
            self._records.clear()


def main():
    service = HighscoreService()
    print("PORT %d" % service.port, flush=True)

    def stop(signum, frame):
        threading.Thread(target=service.stop, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    service.serve()
    service.stopping.set()
    return 0


if __name__ == "__main__":
    sys.exit(main())
