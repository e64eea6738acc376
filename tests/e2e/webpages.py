"""Pages on 127.0.0.1 that ask of the browser what pages ask: new windows, dialogs without
end, permissions, full screen, downloads, sign-in, a certificate the engine does not know,
cookies. Served over HTTP and HTTPS (with a certificate made for the run); every request is
recorded with its method, path, headers and body, and the pages report what they saw through
requests to /report."""

import base64
import hashlib
import http.server
import os
import ssl
import subprocess
import threading
import time
import urllib.parse

FULL = "html,body{margin:0;height:100%} .all{display:block;width:100%;height:100%;font-size:40px;border:0}"


def page(title, body, head=""):
    return ("<!DOCTYPE html><html><head><title>%s</title><style>%s</style>%s</head><body>%s</body></html>"
            % (title, FULL, head, body)).encode()


def big_link(href, text, target=""):
    return '<a class="all" href="%s"%s>%s</a>' % (href, ' target="%s"' % target if target else "", text)


def big_button(onclick, text):
    return '<button class="all" onclick="%s">%s</button>' % (onclick, text)


REPORT = "<script>function report(q){fetch('/report?'+q,{cache:'no-store'});}</script>"

PAGES = {
    "/start": page("Start", "<p>Start</p>"),
    # New windows.
    "/blank-link": page("Link", big_link("/popup?via=link", "a new window", "_blank")),
    "/open-script": page("Open", REPORT + big_button(
        "var w=window.open('/popup?via=script');report('opened='+(w?1:0));", "window.open")),
    "/open-written": page("Written", REPORT + big_button(
        "var w=window.open('');w.document.write('<title>Written by the opener</title><p>written</p>');"
        "w.document.close();setTimeout(function(){report('first='+document.title)},500);", "write")),
    "/post-form": page("Form", '<form method="post" action="/posted" target="_blank" style="height:100%">'
                               '<input type="hidden" name="secret" value="abc 123">'
                               '<input type="hidden" name="second" value="z">'
                               '<button class="all" type="submit">send</button></form>'),
    # Dialogs without end.
    "/alerts": page("Alerts", big_button("for(;;){alert('Once more');}", "alerts")),
    # Permissions.
    "/notify": page("Notify", REPORT + big_button(
        "Notification.requestPermission().then(function(r){report('notify='+r)})", "notify")),
    "/locate": page("Locate", REPORT + big_button(
        "navigator.geolocation.getCurrentPosition(function(){report('geo=ok')},"
        "function(e){report('geo='+e.code)})", "locate")),
    # Full screen.
    "/fullscreen": page("Full", REPORT + "<script>document.onfullscreenchange=function(){"
                                         "report('fs='+(document.fullscreenElement?'on':'off'))};</script>"
                        + big_button("document.documentElement.requestFullscreen()", "full screen")),
    # Print, find, zoom: a red page that says how wide it is.
    "/red": page("Red", REPORT + "<p style='font-size:30px'>a needle, a needle</p>"
                 "<script>report('w='+innerWidth);onresize=function(){report('w='+innerWidth)};</script>",
                 "<style>body{background:#ff0000}</style>"),
    "/print": page("Print", big_button("window.print()", "print")),
    # Downloads.
    "/downloads": page("Downloads", big_link("/report.txt", "download")),
    # History.
    "/h1": page("History one", big_link("/h2", "on to two")),
    "/h2": page("History two", "<p>two</p>"),
    # A form whose answer crashes.
    "/crash-form": page("Crash form", '<form method="post" action="/answer" style="height:100%">'
                                      '<input type="hidden" name="order" value="42">'
                                      '<button class="all" type="submit">send</button></form>'),
}

DOWNLOAD = b"".join(b"line %05d of the report\n" % i for i in range(2000))
DIGEST_REALM = "digest realm"
NONCE = "3a5f0c1d"


class Server:
    """One HTTP and one HTTPS server on 127.0.0.1 with the same pages, and the HTTP one also a
    proxy that answers every other address with an empty page."""

    def __init__(self, folder):
        self.requests = []
        self.reports = []
        self.lock = threading.Lock()
        self.http = self._start(None)
        self.certificate = self._make_certificate(folder)
        self.https = self._start(self.certificate)

    def _make_certificate(self, folder):
        key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True)
        return key, cert

    def _start(self, certificate):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), self._handler())
        server.daemon_threads = True
        if certificate:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(certificate[1], certificate[0])
            server.socket = context.wrap_socket(server.socket, server_side=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        return server

    def url(self, path, secure=False):
        if secure:
            return "https://127.0.0.1:%d%s" % (self.https.server_port, path)
        return "127.0.0.1:%d%s" % (self.http.server_port, path)

    def proxy_flags(self):
        return "--disable-gpu --proxy-server=http://127.0.0.1:%d" % self.http.server_port

    def seen(self, method, path):
        with self.lock:
            return [r for r in self.requests if r["method"] == method and r["path"] == path]

    def count(self, path, method="GET"):
        return len(self.seen(method, path))

    def reported(self, text):
        with self.lock:
            return text in self.reports

    def shutdown(self):
        for s in (self.http, self.https):
            s.shutdown()

    def _handler(self):
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def _record(self, body=b""):
                path, _, query = self.path.partition("?")
                with owner.lock:
                    owner.requests.append({"method": self.command, "path": path, "query": query,
                                           "headers": dict(self.headers.items()), "body": body})
                    if path == "/report":
                        owner.reports.append(urllib.parse.unquote(query))
                return path

            def _send(self, body, status=200, headers=(), content_type="text/html"):
                self.send_response(status)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                for k, v in headers:
                    self.send_header(k, v)
                self.end_headers()
                self.wfile.write(body)

            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                path = self._record(body)
                if path == "/posted":
                    self._send(page("Posted", "<p>%s</p><script>fetch('/report?posted-opener='+(window.opener?1:0))"
                                              "</script>" % body.decode()))
                elif path == "/answer":
                    self._send(page("Answer", "<p>order received</p>"))
                else:
                    self._send(b"", 404)

            def do_GET(self):
                if self.path.startswith("http://"):   # as the proxy: any other site is an empty page
                    self._record()
                    if self.path.endswith("/market/"):   # the launcher's market page opens a window
                        self._send(page("Market", big_link("http://127.0.0.1:%d/popup?via=market"
                                                           % owner.http.server_port, "a new window", "_blank")))
                    else:
                        self._send(page("Elsewhere", ""))
                    return
                path = self._record()
                if path in PAGES:
                    self._send(PAGES[path])
                elif path == "/report":
                    self._send(b"", 204)
                elif path == "/popup":
                    self._send(page("Popup page", "<p>popup</p><script>fetch('/report?popup-opener='"
                                                  "+(window.opener?1:0))</script>"))
                elif path in ("/report.txt", "/slow.txt"):
                    self._send_file(path == "/slow.txt")
                elif path == "/broken.txt":
                    self.send_response(200)
                    self.send_header("Content-Type", "application/octet-stream")
                    self.send_header("Content-Disposition", 'attachment; filename="broken.txt"')
                    self.send_header("Content-Length", "500000")
                    self.end_headers()
                    self.wfile.write(DOWNLOAD[:1000])
                    self.wfile.flush()
                    time.sleep(0.5)
                    self.close_connection = True
                    self.connection.shutdown(2)
                elif path == "/set-cookie":
                    self._send(page("Cookie", "<p>set</p>"),
                               headers=[("Set-Cookie", "kept=yes-please; Max-Age=86400; Path=/")])
                elif path == "/basic":
                    expected = "Basic " + base64.b64encode(b"anna:s3cret word").decode()
                    if self.headers.get("Authorization") == expected:
                        self._send(page("Signed in", "<p>welcome</p>"))
                    else:
                        self._send(page("No", "<p>no</p>"), 401, [("WWW-Authenticate", 'Basic realm="Test realm"')])
                elif path == "/digest":
                    if self._digest_ok():
                        self._send(page("Signed in", "<p>welcome</p>"))
                    else:
                        self._send(page("No", "<p>no</p>"), 401, [(
                            "WWW-Authenticate",
                            'Digest realm="%s", nonce="%s", qop="auth", algorithm=MD5' % (DIGEST_REALM, NONCE))])
                elif path.startswith("/secure"):
                    self._send(page("Secure", "<p>secure page</p>"))
                else:
                    self._send(page("Missing", ""), 404)

            def _send_file(self, slow):
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Content-Disposition", 'attachment; filename="report.txt"')
                self.send_header("Content-Length", str(len(DOWNLOAD)))
                self.end_headers()
                step = len(DOWNLOAD) // 8 if slow else len(DOWNLOAD)
                for at in range(0, len(DOWNLOAD), step):
                    self.wfile.write(DOWNLOAD[at:at + step])
                    self.wfile.flush()
                    if slow:
                        time.sleep(0.5)

            def _digest_ok(self):
                header = self.headers.get("Authorization", "")
                if not header.startswith("Digest "):
                    return False
                fields = dict(urllib.request.parse_keqv_list(urllib.request.parse_http_list(header[7:])))
                md5 = lambda s: hashlib.md5(s.encode()).hexdigest()
                ha1 = md5("bert:%s:digest pass" % DIGEST_REALM)
                ha2 = md5("GET:%s" % fields.get("uri", ""))
                expected = md5(":".join([ha1, fields.get("nonce", ""), fields.get("nc", ""),
                                         fields.get("cnonce", ""), fields.get("qop", ""), ha2]))
                return fields.get("username") == "bert" and fields.get("response") == expected

        return Handler


import urllib.request  # noqa: E402  (parse_http_list, parse_keqv_list)


# ---- the Browser, driven as a user drives it

BROWSER = "^Internet Browser$"
ADDRESS_BOX = (240 + 1200, 120 + 240, 6015, 375)     # client twips
GO = (240 + 7320, 120 + 120, 735, 615)
BACK = (240 + 9120, 120 + 120, 735, 615)
REFRESH = (240 + 10560, 120 + 120, 615, 615)
FORWARD = (240 + 11280, 120 + 120, 735, 615)
VIEW = (240, 1080, 12615, 8775)


class Browser:
    def __init__(self, session, server):
        self.s = session
        self.server = server
        session.env["QTWEBENGINE_CHROMIUM_FLAGS"] = server.proxy_flags()
        self.process = session.start("Browser")
        self.window = session.wait_window(name=BROWSER, timeout=20)
        # The program's own message boxes carry its title too; the main window is the first.
        self.s.wait_for(lambda: self.server.count("http://www.brambleton.example/"), 20, "the start page")
        x, y, w, h = session.geometry(self.window)
        self.menu_height = h - 720

    def click(self, rect, button="1"):
        x, y, _, _ = self.s.geometry(self.window)
        left, top, width, height = rect
        self.s.x("mousemove", "--sync", str(x + (left + width // 2) // 15),
                 str(y + self.menu_height + (top + height // 2) // 15))
        time.sleep(0.05)
        self.s.x("click", button)
        time.sleep(0.15)

    def go(self, address):
        """Types the address into the address box and clicks Go."""
        self.click(ADDRESS_BOX)
        self.s.x("key", "--clearmodifiers", "ctrl+a")
        self.s.x("type", "--delay", "10", address)
        self.click(GO)

    def open(self, path, title=None, secure=False):
        before = self.server.count(path)
        self.go(self.server.url(path, secure))
        if not secure:
            self.s.wait_for(lambda: self.server.count(path) > before, 15, path)
        time.sleep(0.8)   # laid out and drawn before it is clicked

    def click_page(self, button="1"):
        self.click(VIEW, button)

    def page_key(self, *keys):
        """Keys to the page: it has the focus after a click into it."""
        self.s.x("key", "--clearmodifiers", *keys)
        time.sleep(0.2)

    def boxes(self):
        """The program's other windows titled as it is: its message boxes."""
        return [w for w in self.s.windows(name=BROWSER) if w != self.window]

    def wait_box(self, what):
        wid = self.s.wait_for(lambda: (self.boxes() or [None])[0], 10, what)
        time.sleep(0.4)
        return wid

    def answer_box(self, *keys):
        box = self.wait_box("a message box")
        self.s.key(box, *keys)
        self.s.wait_for(lambda: box not in self.boxes(), 5, "the message box to close")

    def window_named(self, name, what, timeout=10):
        wid = self.s.wait_for(lambda: (self.s.windows(name=name) or [None])[0], timeout, what)
        time.sleep(0.4)   # shown and drawn before keys arrive
        return wid

    def exit(self):
        """File > Exit, with the keyboard: Alt+F, then the menu's one item."""
        self.s.key(self.window, "alt+f")
        time.sleep(0.4)
        self.s.x("key", "Return")
        self.s.wait_for(lambda: self.process.poll() is not None, 15, "File > Exit to end the program")
