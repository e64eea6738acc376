"""Browser: what sites ask of it, against pages on 127.0.0.1 over HTTP and HTTPS. A download
asks where to save, lands there whole, shows in the download list, and one cut short says so;
a site's Basic and Digest sign-in asks for a user name and password and the server gets them;
a certificate made for the test is questioned, refused, then accepted for the site for the
rest of the run; a cookie survives File > Exit and a new start, kept in the XDG folders; the
answer to a form whose renderer crashed is sent again only after a question; and Back from
the page's context menu, or after an address that was a download, keeps one history."""

import os
import signal
import time
from e2e import Failure, run
from webpages import BACK, DOWNLOAD, FORWARD, REFRESH, Browser, Server

SAVE = "^Save File$"


def downloads(b):
    s, server = b.s, b.server
    folder = os.path.join(s.home, "Downloads")
    b.open("/downloads")
    b.click_page()
    dialog = b.window_named(SAVE, "the save dialog")
    s.key(dialog, "Return")   # the name the site gave, in the downloads folder
    saved = os.path.join(folder, "report.txt")
    s.wait_for(lambda: os.path.exists(saved) and open(saved, "rb").read() == DOWNLOAD, 10, "the file saved whole")
    b.window_named("^Downloads$", "the download list")

    # A long one: the list shows it under way; a second with the same name gets a new one.
    b.go(server.url("/slow.txt"))
    dialog = b.window_named(SAVE, "the save dialog")
    s.key(dialog, "Return")
    second = os.path.join(folder, "report (1).txt")
    s.wait_for(lambda: os.path.exists(second) and open(second, "rb").read() == DOWNLOAD, 20,
               "the long download saved whole beside the first")

    # One cut short: a message says so.
    b.go(server.url("/broken.txt"))
    dialog = b.window_named(SAVE, "the save dialog")
    s.key(dialog, "Return")
    b.answer_box("Return")
    s.key(b.window_named("^Downloads$", "the download list"), "alt+c")
    s.wait_for(lambda: not s.windows(name="^Downloads$"), 5, "the download list to close")


def sign_in(b):
    s, server = b.s, b.server
    for path, user, password in (("/basic", "anna", "s3cret word"), ("/digest", "bert", "digest pass")):
        b.go(server.url(path))
        dialog = b.window_named("^Sign in$", "the sign-in dialog for " + path)
        s.type(dialog, user)
        s.key(dialog, "Tab")
        s.type(dialog, password)
        s.key(dialog, "Return")
        s.wait_for(lambda: any(r["headers"].get("Authorization", "").startswith(("Basic", "Digest"))
                               for r in server.seen("GET", path)), 10, "the credentials for " + path)
        time.sleep(1)
        if s.windows(name="^Sign in$"):
            raise Failure("the server did not take the credentials for " + path)


def certificate(b):
    s, server = b.s, b.server
    b.go(server.url("/secure", secure=True))
    b.answer_box("alt+n")
    s.never(lambda: server.count("/secure"), 2, "the page was fetched though the certificate was refused")
    b.click(REFRESH)
    b.answer_box("alt+y")
    s.wait_for(lambda: server.count("/secure"), 10, "the page once the certificate is accepted")
    # Accepted for the site for this run: no question for its next page.
    b.go(server.url("/secure-again", secure=True))
    s.wait_for(lambda: server.count("/secure-again"), 10, "the site's next page")
    if b.boxes():
        raise Failure("the certificate was questioned again")


def renderer_of(s, pid):
    """The renderer processes under the program's process."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    cmd = f.read()
            except OSError:
                continue
            children.setdefault(ppid, []).append((int(entry), cmd))
    found, todo = [], [pid]
    while todo:
        for child, cmd in children.get(todo.pop(), []):
            todo.append(child)
            if b"--type=renderer" in cmd:
                found.append(child)
    return found


def crash_after_form(b):
    s, server = b.s, b.server
    b.open("/crash-form")
    b.click_page()
    s.wait_for(lambda: server.seen("POST", "/answer"), 10, "the form's answer")
    time.sleep(1)
    for pid in renderer_of(s, b.process.pid):
        os.kill(pid, signal.SIGKILL)
    s.never(lambda: len(server.seen("POST", "/answer")) > 1, 3, "the form was sent again without asking")
    b.click(REFRESH)
    b.answer_box("Return")   # Yes: send it again
    s.wait_for(lambda: len(server.seen("POST", "/answer")) == 2, 10, "Refresh to send the form again")
    if server.seen("POST", "/answer")[1]["body"] != b"order=42":
        raise Failure("the form was sent again as %r" % server.seen("POST", "/answer")[1]["body"])


def one_history(b):
    s, server = b.s, b.server
    h1, h2 = server.count("/h1"), server.count("/h2")
    b.open("/h1")
    b.click_page()
    s.wait_for(lambda: server.count("/h2") == h2 + 1, 10, "the link to the second page")
    time.sleep(0.8)
    # Back from the page's context menu, then the toolbar's Forward reaches the page left.
    b.click_page("3")
    time.sleep(0.5)
    s.x("key", "Down")
    s.x("key", "Return")
    s.wait_for(lambda: server.count("/h1") == h1 + 2, 10, "the context menu's Back")
    time.sleep(0.5)
    b.click(FORWARD)
    s.wait_for(lambda: server.count("/h2") == h2 + 2, 10, "Forward after the context menu's Back")
    time.sleep(0.5)
    b.click(BACK)
    s.wait_for(lambda: server.count("/h1") == h1 + 3, 10, "one Back after Forward")

    # An address that is a download leaves no step behind: one Back goes back.
    b.open("/h2")
    b.go(server.url("/report.txt"))
    dialog = b.window_named(SAVE, "the save dialog")
    s.key(dialog, "Escape")
    time.sleep(0.5)
    before = server.count("/h1")
    b.click(BACK)
    s.wait_for(lambda: server.count("/h1") == before + 1, 10, "one Back after an address that was a download")


def cookies_after_restart(s, server):
    b = Browser(s, server)
    b.open("/set-cookie")
    time.sleep(1)
    b.exit()
    for folder in (os.path.join(s.env["XDG_DATA_HOME"], "tavolin", "browser", "pages"),
                   os.path.join(s.env["XDG_CACHE_HOME"], "tavolin", "browser", "pages")):
        if not os.path.isdir(folder) or not os.listdir(folder):
            raise Failure("nothing kept in " + folder)
    b = Browser(s, server)
    b.open("/h2")
    cookie = server.seen("GET", "/h2")[-1]["headers"].get("Cookie", "")
    if "kept=yes-please" not in cookie:
        raise Failure("the cookie did not survive a new start: %r" % cookie)
    return b


def browser_sites(s):
    server = Server(s.root)
    try:
        b = cookies_after_restart(s, server)
        downloads(b)
        sign_in(b)
        certificate(b)
        crash_after_form(b)
        one_history(b)
        b.exit()
    finally:
        server.shutdown()


if __name__ == "__main__":
    run(browser_sites)
