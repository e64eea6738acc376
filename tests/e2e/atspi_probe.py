"""What a screen reader learns about a program's windows through the desktop's
accessibility bus (AT-SPI), printed as JSON. Run with the system's Python, which has the
AT-SPI bindings (python3-pyatspi):

    atspi_probe.py <application name> text <accessible name>      the text object's view
    atspi_probe.py <application name> caret <accessible name> <n> moves its caret to n
"""

import json
import sys

import pyatspi


def find(accessible, name):
    if accessible is None:
        return None
    try:
        if accessible.name == name and accessible.getRoleName() == "text":
            return accessible
        children = [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
    except Exception:
        return None
    for child in children:
        found = find(child, name)
        if found is not None:
            return found
    return None


def main():
    application, command, name = sys.argv[1:4]
    desktop = pyatspi.Registry.getDesktop(0)
    target = None
    for app in desktop:
        if app is not None and app.name == application:
            target = find(app, name)
            if target is not None:
                break
    if target is None:
        print(json.dumps({"found": False}))
        return
    text = target.queryText()
    if command == "caret":
        text.setCaretOffset(int(sys.argv[4]))
    states = target.getState()
    selections = [text.getSelection(i) for i in range(text.getNSelections())]
    line = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    word = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_WORD_START)
    try:
        target.queryEditableText()
        editable_interface = True
    except NotImplementedError:
        editable_interface = False
    print(json.dumps({
        "found": True,
        "role": target.getRoleName(),
        "characters": text.characterCount,
        "text": text.getText(0, -1),
        "caret": text.caretOffset,
        "line": [line[0], line[1], line[2]],
        "word": [word[0], word[1], word[2]],
        "selections": [[s[0], s[1]] for s in selections],
        "editable": states.contains(pyatspi.STATE_EDITABLE),
        "multi_line": states.contains(pyatspi.STATE_MULTI_LINE),
        "focused": states.contains(pyatspi.STATE_FOCUSED),
        "editable_interface": editable_interface,
    }))


if __name__ == "__main__":
    main()
