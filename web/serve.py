#!/usr/bin/env python3
"""Serves the built site on 127.0.0.1 with the two headers that make it
cross-origin isolated, which the programs' threads need, and compressed
(gzip) for a browser that takes it.

    web/serve.py build-web/site            http://127.0.0.1:8000/
    web/serve.py build-web/site --port 0   any free port; the address is printed
"""
import argparse
import email.utils
import functools
import gzip
import http.server
import io
import os
import sys
import threading

# What is worth compressing: text and the module.  Fonts are compressed
# already (WOFF2).
COMPRESSED_TYPES = ("text/", "application/wasm", "application/json", "image/svg+xml")


def accepts_gzip(header):
    """Whether an Accept-Encoding header takes gzip (not with q=0)."""
    for item in header.split(","):
        name, _, params = item.partition(";")
        if name.strip().lower() in ("gzip", "*"):
            q = params.strip()
            if q.startswith("q="):
                try:
                    return float(q[2:]) > 0
                except ValueError:
                    return False
            return True
    return False


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    # Connections kept open, as any host keeps them.
    protocol_version = "HTTP/1.1"
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".woff2": "font/woff2",
        ".md": "text/plain; charset=utf-8",
        "": "text/plain; charset=utf-8",
    }
    # Each file compressed once, for as long as it stays the same.
    packed = {}
    packed_lock = threading.Lock()
    vary = False  # the next response says it depends on Accept-Encoding

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        ctype = self.guess_type(path)
        if not os.path.isfile(path) or not ctype.startswith(COMPRESSED_TYPES):
            return super().send_head()
        if not accepts_gzip(self.headers.get("Accept-Encoding", "")):
            # The same address answers compressed to others: caches must
            # keep the two apart.
            self.vary = True
            return super().send_head()
        stat = os.stat(path)
        if self.not_modified_since(stat.st_mtime):
            self.send_response(http.HTTPStatus.NOT_MODIFIED)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        body = self.compressed(path, stat)
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.end_headers()
        return io.BytesIO(body)

    def send_response(self, code, message=None):
        super().send_response(code, message)
        if self.vary:
            self.send_header("Vary", "Accept-Encoding")
            self.vary = False

    def not_modified_since(self, mtime):
        since = self.headers.get("If-Modified-Since")
        if since is None or "If-None-Match" in self.headers:
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return when is not None and when.timestamp() >= int(mtime)

    @classmethod
    def compressed(cls, path, stat):
        key = (path, stat.st_mtime_ns, stat.st_size)
        with cls.packed_lock:
            body = cls.packed.get(path)
            if body is not None and body[0] == key:
                return body[1]
        with open(path, "rb") as f:
            data = gzip.compress(f.read(), compresslevel=9, mtime=0)
        with cls.packed_lock:
            cls.packed[path] = (key, data)
        return data

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("directory", help="the built site (build-web/site)")
    parser.add_argument("--port", type=int, default=8000, help="0: any free port")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()
    handler = functools.partial(IsolatedHandler, directory=args.directory)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        server.verbose = not args.quiet
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
