"""The desktop's view of an installation: each program's menu entry, AppStream metainfo
and icons, and the category folders' launchers, checked with the desktop's own
validators (desktop-file-validate, appstreamcli).

Run as a test, it installs the build into a temporary prefix twice: into /usr, as the
package does, and into a prefix of the user's choosing, whose entries name full paths."""

import configparser
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

# Each program's menu entry: its name and its categories, as the menus read them.
PROGRAMS = {
    "Tavolin": ("Tavolin 2005", "System;"),
    "Gridlark": ("Gridlark", "Game;BoardGame;"),
    "Editor": ("Text Editor", "Office;TextEditor;"),
    "Mp3": ("Mp3 Player", "AudioVideo;Audio;Player;"),
    "Browser": ("Internet Browser", "Network;WebBrowser;"),
    "DVD": ("DVD Player", "AudioVideo;Video;Player;"),
}
# The launchers in the launcher's category folders (c:/Tavolin/<category>) and their names.
DRIVE_LAUNCHERS = {
    "Gaming/Gridlark.desktop": ("Gridlark", "Gridlark"),
    "Office/Editor.desktop": ("Editor", "Editor"),
    "Multimedia/Mp3.desktop": ("Mp3", "Mp3 Player"),
    "Multimedia/DVD.desktop": ("DVD", "DVD Player"),
    "Internet/Browser.desktop": ("Browser", "Internet Browser"),
}
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def desktop_id(program):
    return "example.brambleton." + program


def read_entry(path):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def validate_desktop_files(paths, problems):
    """desktop-file-validate's errors and warnings; its hints are advice, not faults."""
    out = subprocess.run(["desktop-file-validate", *paths], capture_output=True, text=True)
    for line in (out.stdout + out.stderr).splitlines():
        if ": hint:" not in line:
            problems.append(line)
    if out.returncode != 0 and not problems:
        problems.append("desktop-file-validate failed")


def png_size_and_drawn(path):
    """The PNG's width and height, and whether any pixel was drawn at all."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None, False
    width, height = struct.unpack(">II", data[16:24])
    idat, pos = b"", 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    rows = zlib.decompress(idat)
    stride = len(rows) // height
    # A row's filtered bytes are all zero only when the row and the one above are empty.
    drawn = any(any(rows[r * stride + 1:(r + 1) * stride]) for r in range(height))
    return (width, height), drawn


def check_installation(root, prefix):
    """The problems found with the installation at `prefix`, whose files are under
    root + prefix (root is a DESTDIR or an unpacked package, "" for none)."""
    problems = []
    data = root + prefix + "/share"
    in_usr = prefix == "/usr"

    def expected_exec(program):
        return program if in_usr else '"%s/bin/%s"' % (prefix, program)

    def expected_icon(program):
        name = desktop_id(program)
        return name if in_usr else "%s/share/icons/hicolor/scalable/apps/%s.svg" % (prefix, name)

    entries = sorted(glob.glob(data + "/applications/*.desktop"))
    wanted = sorted(data + "/applications/%s.desktop" % desktop_id(p) for p in PROGRAMS)
    if entries != wanted:
        problems.append("menu entries %s, expected %s" % ([os.path.basename(e) for e in entries],
                                                          [os.path.basename(w) for w in wanted]))
    present = [e for e in wanted if os.path.exists(e)]
    if present:
        validate_desktop_files(present, problems)
    for program, (name, categories) in PROGRAMS.items():
        path = data + "/applications/%s.desktop" % desktop_id(program)
        if not os.path.exists(path):
            continue
        entry = read_entry(path)
        for key, value in (("Name", name), ("Categories", categories), ("Exec", expected_exec(program)),
                           ("Icon", expected_icon(program)), ("Type", "Application"),
                           ("StartupWMClass", program)):
            if entry.get(key) != value:
                problems.append("%s: %s=%r, expected %r" % (os.path.basename(path), key, entry.get(key), value))

    drives = data + "/tavolin/drives/c/Tavolin"
    launchers = [drives + "/" + rel for rel in DRIVE_LAUNCHERS]
    missing = [p for p in launchers if not os.path.exists(p)]
    problems += ["missing launcher " + p for p in missing]
    if len(missing) < len(launchers):
        validate_desktop_files([p for p in launchers if p not in missing], problems)
    for rel, (program, name) in DRIVE_LAUNCHERS.items():
        if drives + "/" + rel in missing:
            continue
        entry = read_entry(drives + "/" + rel)
        for key, value in (("Name", name), ("Exec", expected_exec(program)), ("Icon", expected_icon(program))):
            if entry.get(key) != value:
                problems.append("%s: %s=%r, expected %r" % (rel, key, entry.get(key), value))

    metainfo = sorted(glob.glob(data + "/metainfo/*"))
    wanted = sorted(data + "/metainfo/%s.metainfo.xml" % desktop_id(p) for p in PROGRAMS)
    if metainfo != wanted:
        problems.append("metainfo files %s, expected %s" % ([os.path.basename(m) for m in metainfo],
                                                            [os.path.basename(w) for w in wanted]))
    for path in [m for m in wanted if os.path.exists(m)]:
        out = subprocess.run(["appstreamcli", "validate", "--no-net", "--no-color", path],
                             capture_output=True, text=True)
        if out.returncode != 0:
            problems.append("appstreamcli validate %s:\n%s" % (os.path.basename(path), out.stdout + out.stderr))
        with open(path, encoding="utf-8") as f:
            text = f.read()
        program = os.path.basename(path).split(".")[2]
        for needle in ("<id>%s</id>" % desktop_id(program),
                       '<launchable type="desktop-id">%s.desktop</launchable>' % desktop_id(program),
                       "<binary>%s</binary>" % program):
            if needle not in text:
                problems.append("%s lacks %s" % (os.path.basename(path), needle))

    for program in PROGRAMS:
        name = desktop_id(program)
        svg = data + "/icons/hicolor/scalable/apps/%s.svg" % name
        if not os.path.exists(svg):
            problems.append("missing " + svg)
        for size in ICON_SIZES:
            png = data + "/icons/hicolor/%dx%d/apps/%s.png" % (size, size, name)
            if not os.path.exists(png):
                problems.append("missing " + png)
                continue
            dimensions, drawn = png_size_and_drawn(png)
            if dimensions != (size, size) or not drawn:
                problems.append("%s is %s%s" % (png, dimensions, "" if drawn else ", empty"))
    return problems


def install(build_dir, destdir, prefix):
    env = dict(os.environ, DESTDIR=destdir) if destdir else dict(os.environ)
    out = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix],
                         env=env, capture_output=True, text=True)
    if out.returncode != 0:
        raise SystemExit("cmake --install failed:\n" + out.stdout + out.stderr)


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    scratch = tempfile.mkdtemp(prefix="tavolin-desktop-")
    failed = 0
    try:
        for name, root, prefix in (("system prefix /usr", scratch + "/destdir", "/usr"),
                                   ("own prefix", "", scratch + "/own prefix")):
            install(build_dir, root, prefix)
            problems = check_installation(root, prefix)
            for p in problems:
                print("FAIL %s: %s" % (name, p))
            if problems:
                failed += 1
            else:
                print("PASS %s" % name)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("%d passed, %d failed" % (2 - failed, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
