"""Editor: open a 40 MB document, press Ctrl+S and keep typing while it is saved. Every key
lands, in order, at the end of the text; the next Ctrl+S writes them all to the file, with
the 40 MB before them intact, and the document then counts as saved, so closing asks
nothing."""

import os
import time
from e2e import Failure, run

LINE = "%07d the quick brown fox jumps over the lazy dog, 0123456789 ABCDEFGHIJ"
LINES = 540000   # about 41 MB
TYPED = "typed while saving: 0123456789 abcdefghij"


def editor_typing_during_save(s):
    path = os.path.join(s.home, "big.qlt")
    text = "\r\n".join(LINE % i for i in range(LINES)).encode()
    with open(path, "wb") as f:
        f.write(b'"' + text + b'"\r\n')
    if os.path.getsize(path) < 40 * 1000 * 1000:
        raise Failure("the document is only %d bytes" % os.path.getsize(path))
    loaded = b'"' + text + b'\r\n'   # as Save writes the opened text: one CR LF more

    editor = s.start("Editor")
    main = s.wait_window(name="^Text Editor$")
    s.key(main, "ctrl+o")
    dialog = s.wait_window(name="^Open$")
    s.type(dialog, path)
    s.key(dialog, "Return")
    s.wait_for(lambda: s.title(main).endswith("[ %s ]" % path), 30, "the 40 MB document to open")
    s.click_middle(main)
    s.key(main, "ctrl+End")
    time.sleep(0.5)
    before = os.stat(path).st_mtime_ns

    # Ctrl+S, then typing at once, 25 ms between keys, while the file is written.
    s.x("key", "--clearmodifiers", "ctrl+s")
    s.x("type", "--delay", "25", TYPED)
    s.wait_for(lambda: os.stat(path).st_mtime_ns != before, 30, "the first save to finish")
    first = open(path, "rb").read()
    if not first.startswith(loaded) or not first.endswith(b'"\r\n') \
            or not TYPED.encode().startswith(first[len(loaded):-3]):
        raise Failure("the first save wrote %r at its end" % first[-200:])

    time.sleep(0.5)
    s.key(main, "ctrl+s")
    expected = loaded + TYPED.encode() + b'"\r\n'
    try:
        s.wait_for(lambda: open(path, "rb").read() == expected, 30, "every typed key, in order, in the saved file")
    except Failure:
        raise Failure("the saved file ends in %r, not %r" % (open(path, "rb").read()[-80:], expected[-80:]))

    # Saved now holds: closing asks nothing.
    s.key(main, "ctrl+q")
    s.wait_for(lambda: editor.poll() is not None, 15, "Editor to end without a question")


if __name__ == "__main__":
    run(editor_typing_during_save)
