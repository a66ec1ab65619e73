#!/usr/bin/env python3
"""Serves the browser build (build/web/) over HTTP for a browser on this machine or, when asked, a phone.

    web/serve.py [--port N] [--host ADDRESS] [--dir DIR]

Listens on 127.0.0.1 unless --host names another address (--host 0.0.0.0: every interface, for a phone
on the same network). Without --port (or with 0) the system picks a free port. Prints the address to
open on the first line of its output, then serves until interrupted. Only files under DIR are served.
"""
import argparse
import functools
import http.server
import os
import socket
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
    }

    def end_headers(self):
        # A rebuilt page must never mix with a cached half of the old one.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404, "No listing")
        return None

    def log_message(self, fmt, *args):
        # Only failures: a page load is a handful of requests nobody needs to read.
        if len(args) > 1 and str(args[1]).startswith(("4", "5")):
            sys.stderr.write("serve: %s %s\n" % (self.address_string(), fmt % args))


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
    parser = argparse.ArgumentParser(description="Serves build/web/ over HTTP.")
    parser.add_argument("--port", type=int, default=0, help="port (default: a free one)")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--dir", default=os.path.join(ROOT, "build", "web"), help="folder to serve")
    args = parser.parse_args()
    directory = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(directory, "index.html")):
        sys.exit(f"serve: {directory}/index.html is missing: build the page first (scripts/build-web)")
    handler = functools.partial(Handler, directory=directory)
    try:
        server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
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
