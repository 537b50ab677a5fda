#!/usr/bin/env python3
"""Serves the web build of Rushline: the files of one folder, precompressed where it pays.

    web-server.py --directory SITE [--bind ADDRESS] [PORT]

Next to a file X the build leaves X.br (brotli) and X.gz (gzip -9) for the big ones. A browser
that accepts brotli gets X.br, one that accepts gzip X.gz, any other X itself, always with X's
type, "Content-Encoding" and "Vary: Accept-Encoding"; a compressed copy older than X (to the
second) is ignored, so a stale one is never served. "X-Uncompressed-Length" tells the page the size it will read
(its progress bar). Nothing is cached without asking: the file names do not change between
builds, so every response says "Cache-Control: no-cache" and carries an ETag and a
Last-Modified date, and a browser that has the file gets "304 Not Modified".

Only for playing on this machine or a phone on the same network; not a production server.
"""
import argparse
import email.utils
import http.server
import os
import socketserver
import sys

TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript",
         ".webmanifest": "application/manifest+json", ".html": "text/html; charset=utf-8"}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))  # in order of preference


def accepted(header):
    """The content codings an Accept-Encoding header allows (q > 0)."""
    codings = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            codings.add(name.strip().lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

    def log_message(self, *args):
        if not os.environ.get("RUSHLINE_SERVE_QUIET"):
            super().log_message(*args)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()  # listings, redirects and 404s as usual
        original = os.stat(path)
        chosen, coding = path, None
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            candidate = path + suffix
            # Whole seconds: compressors copy the modification time without its fraction.
            if name in allowed and os.path.isfile(candidate) and \
                    int(os.stat(candidate).st_mtime) >= int(original.st_mtime):
                chosen, coding = candidate, name
                break
        stat = os.stat(chosen)
        etag = '"%x-%x%s"' % (int(original.st_mtime * 1000), original.st_size, "-" + coding if coding else "")
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_validators(etag, original)
            self.end_headers()
            return None
        try:
            f = open(chosen, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(stat.st_size))
        if coding:
            self.send_header("Content-Encoding", coding)
            self.send_header("X-Uncompressed-Length", str(original.st_size))
        self.send_validators(etag, original)
        self.end_headers()
        return f

    def send_validators(self, etag, original):
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(original.st_mtime, usegmt=True))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("port", nargs="?", type=int, default=8080)
    parser.add_argument("--directory", required=True)
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    directory = os.path.abspath(args.directory)

    class Site(Handler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=directory, **k)

    with Server((args.bind, args.port), Site) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
