#!/usr/bin/env python3
"""Serves the browser build (build/web/, or the release page dist/web/) over HTTP for a browser on this
machine or, when asked, a phone.

    web/serve.py [--port N] [--host ADDRESS] [--dir DIR] [--idle-seconds S]

Listens on 127.0.0.1 unless --host names another address (--host 0.0.0.0: every interface, for a phone
on the same network). Without --port (or with 0) the system picks a free port. Prints the address to
open on the first line of its output, then serves until interrupted.

Only regular files that resolve inside DIR are served (a link to elsewhere is not found), a malformed
request path is answered 400, and a connection that sends nothing for S seconds (default 20) is closed. A file with a
precompressed copy beside it (NAME.br, NAME.gz) is sent compressed to a browser that accepts it. The
release page's hashed files (NAME.<hash>.EXT) may be cached for good; index.html and the service worker
are checked on every visit. The development page (no sw.js) is never cached.
"""
import argparse
import http.server
import os
import re
import socket
import stat
import sys
import urllib.parse

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
IDLE_SECONDS = 20
HASHED = re.compile(r"\.[0-9a-f]{12}\.[A-Za-z0-9]+$")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".zip": "application/zip",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class BadPath(Exception):
    pass


class Handler(http.server.BaseHTTPRequestHandler):
    # Socket timeout for every read: an idle connection (or a slow trickle) is dropped.
    timeout = IDLE_SECONDS
    protocol_version = "HTTP/1.1"
    server_version = "dustopolis-serve"
    sys_version = ""

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def resolve(self):
        """The real path of the requested file, or None when there is no such regular file inside the
        folder. Raises BadPath for a path that cannot be a file name."""
        raw = self.path.split("?", 1)[0].split("#", 1)[0]
        if not raw.startswith("/"):
            raise BadPath("the path must start with /")
        try:
            path = urllib.parse.unquote(raw, errors="strict")
        except UnicodeDecodeError:
            raise BadPath("the path is not UTF-8")
        if "\0" in path or any(ord(c) < 32 or ord(c) == 127 for c in path) or "\\" in path:
            raise BadPath("control character or backslash in the path")
        parts = [p for p in path.split("/") if p]
        if any(p in (".", "..") for p in parts):
            raise BadPath("'.' or '..' in the path")
        if not parts or path.endswith("/"):
            parts.append("index.html")
        root = self.server.root
        real = os.path.realpath(os.path.join(root, *parts))
        if not real.startswith(root + os.sep):
            return None
        try:
            mode = os.stat(real).st_mode
        except (OSError, ValueError):
            return None
        return real if stat.S_ISREG(mode) else None

    def answer(self, body):
        try:
            real = self.resolve()
        except BadPath as e:
            self.send_error(400, f"Bad path: {e}")
            return
        if real is None:
            self.send_error(404, "Not found")
            return
        name = os.path.basename(real)
        send, encoding = real, None
        accepted = self.headers.get("Accept-Encoding", "")
        offered = {e.split(";")[0].strip().lower() for e in accepted.split(",")}
        for enc, suffix in ENCODINGS:
            copy = real + suffix
            if enc in offered and os.path.isfile(copy) and os.path.realpath(copy).startswith(self.server.root + os.sep):
                send, encoding = copy, enc
                break
        try:
            f = open(send, "rb")
        except OSError:
            self.send_error(404, "Not found")
            return
        with f:
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
            self.send_header("Content-Length", str(size))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            if os.path.isfile(real + ".br") or os.path.isfile(real + ".gz"):
                self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", self.caching(name))
            self.end_headers()
            if body:
                while True:
                    chunk = f.read(1 << 16)
                    if not chunk:
                        break
                    self.wfile.write(chunk)

    def caching(self, name):
        if not self.server.release:
            # A rebuilt development page must never mix with a cached half of the old one.
            return "no-store"
        if HASHED.search(name):
            return "public, max-age=31536000, immutable"
        return "no-cache"

    def send_error(self, code, message=None, explain=None):
        # Answered without a body to read; the connection closes after an error.
        self.close_connection = True
        super().send_error(code, message, explain)

    def log_message(self, fmt, *args):
        # Only failures: a page load is a handful of requests nobody needs to read.
        if len(args) > 1 and str(args[1]).startswith(("4", "5")):
            sys.stderr.write("serve: %s %s\n" % (self.address_string(), fmt % args))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 256

    def __init__(self, address, directory):
        self.root = os.path.realpath(directory)
        self.release = os.path.isfile(os.path.join(self.root, "sw.js"))
        super().__init__(address, Handler)


def lan_addresses():
    """This machine's IPv4 addresses other than loopback, for the phone's address bar (asked of the
    interfaces themselves: no name lookup, no traffic)."""
    found = []
    try:
        import fcntl
        import struct
        for _, name in socket.if_nameindex():
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
                try:
                    packed = fcntl.ioctl(s.fileno(), 0x8915, struct.pack("256s", name.encode()[:15]))  # SIOCGIFADDR
                except OSError:
                    continue  # no IPv4 address on it
                address = socket.inet_ntoa(packed[20:24])
                if not address.startswith("127."):
                    found.append(f"{address} ({name})")
    except (ImportError, OSError):
        pass
    return found


def main():
    parser = argparse.ArgumentParser(description="Serves build/web/ (or --dir) over HTTP.")
    parser.add_argument("--port", type=int, default=0, help="port (default: a free one)")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--dir", default=os.path.join(ROOT, "build", "web"), help="folder to serve")
    parser.add_argument("--idle-seconds", type=float, default=IDLE_SECONDS, help="close idle connections after this")
    args = parser.parse_args()
    Handler.timeout = args.idle_seconds
    directory = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(directory, "index.html")):
        sys.exit(f"serve: {directory}/index.html is missing: build the page first (scripts/build-web)")
    try:
        server = Server((args.host, args.port), directory)
    except OSError as e:
        sys.exit(f"serve: cannot listen on {args.host}:{args.port}: {e.strerror}")
    port = server.server_address[1]
    shown = "127.0.0.1" if args.host in ("0.0.0.0", "") else args.host
    print(f"http://{shown}:{port}/", flush=True)
    if args.host in ("0.0.0.0", ""):
        print("serve: listening on every interface of this machine", flush=True)
        for address in lan_addresses():
            ip, name = address.split(" ", 1)
            print(f"serve: from a phone on the same network: http://{ip}:{port}/ {name}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
