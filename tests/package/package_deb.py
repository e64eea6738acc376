"""The Debian package as `cpack -G DEB` makes it from the build: its control fields,
its files (exactly those `cmake --install` puts under /usr, and no maintainer scripts),
the desktop's view of them, and the launcher's typical run from its unpacked files:
"Gaming Programs", the game started from the folder view, "Exit Tavolin"."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)

from desktop_files import DRIVE_LAUNCHERS, ICON_SIZES, PROGRAMS, check_installation, desktop_id, install  # noqa: E402
import e2e  # noqa: E402
from launcher_typical_run import typical_run  # noqa: E402

# What the programs read without linking it, so dpkg-shlibdeps cannot name it: the fonts
# the windows ask for (or their substitutes) and fontconfig, the icon theme's index and
# the time zone data.
RUN_TIME_PACKAGES = ("fonts-liberation", "fonts-dejavu-core", "fonts-comic-neue", "fontconfig",
                     "hicolor-icon-theme", "tzdata")
# Libraries the programs and the page-engine module link, which dpkg-shlibdeps must name.
LINKED_PACKAGES = ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6svg6",
                   "libmpv2", "libglib2.0-0", "libqt6webenginewidgets6")


def run(*args, **kw):
    out = subprocess.run(list(args), capture_output=True, text=True, **kw)
    if out.returncode != 0:
        raise SystemExit("%s failed:\n%s%s" % (" ".join(args), out.stdout, out.stderr))
    return out.stdout


def cache_value(build_dir, name):
    with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    raise SystemExit("%s is not in the build's cache" % name)


def check_control(deb, version, arch, unpacked):
    problems = []
    field = lambda name: run("dpkg-deb", "-f", deb, name).strip()
    for name, wanted in (("Package", "tavolin"), ("Version", version), ("Architecture", arch)):
        if field(name) != wanted:
            problems.append("%s is %r, expected %r" % (name, field(name), wanted))

    depends = {}
    for item in field("Depends").split(","):
        m = re.match(r"\s*([a-z0-9.+-]+)\s*(\(.*\))?", item)
        if m:
            depends[m.group(1)] = m.group(2) or ""
    for package in RUN_TIME_PACKAGES + LINKED_PACKAGES:
        if package not in depends:
            problems.append("Depends lacks %s: %s" % (package, field("Depends")))
    # dpkg-shlibdeps names each library's package with the lowest version it must have.
    for package in LINKED_PACKAGES:
        if package in depends and not depends[package].startswith("(>= "):
            problems.append("Depends names %s without the version dpkg-shlibdeps gives" % package)

    # Installed-Size is in KiB; what dpkg counts is the files' sizes rounded up per file.
    size = 0
    for folder, _, files in os.walk(unpacked):
        for name in files:
            path = os.path.join(folder, name)
            if not os.path.islink(path):
                size += (os.path.getsize(path) + 1023) // 1024
    installed = field("Installed-Size")
    if not installed.isdigit() or not size <= int(installed) <= size * 1.1 + 64:
        problems.append("Installed-Size is %r KiB for %d KiB of files" % (installed, size))
    return problems


def listing(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, files in os.walk(folder) for f in files)


def check_files(deb, build_dir, scratch, unpacked):
    problems = []
    # Exactly what `cmake --install` puts under /usr, whatever the build installs (the
    # modules in lib/tavolin included), and nothing else.
    install(build_dir, scratch + "/installed", "/usr")
    shipped, installed = listing(unpacked), listing(scratch + "/installed")
    for path in sorted(set(installed) - set(shipped)):
        problems.append("installed but not in the package: " + path)
    for path in sorted(set(shipped) - set(installed)):
        problems.append("in the package but not installed: " + path)
    if any(not p.startswith("usr/") for p in shipped):
        problems.append("files outside /usr: %s" % [p for p in shipped if not p.startswith("usr/")])

    required = ["usr/bin/" + p for p in PROGRAMS]
    required += ["usr/share/applications/%s.desktop" % desktop_id(p) for p in PROGRAMS]
    required += ["usr/share/metainfo/%s.metainfo.xml" % desktop_id(p) for p in PROGRAMS]
    required += ["usr/share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, desktop_id(p))
                 for p in PROGRAMS for s in ICON_SIZES]
    required += ["usr/share/icons/hicolor/scalable/apps/%s.svg" % desktop_id(p) for p in PROGRAMS]
    required += ["usr/share/tavolin/drives/c/Tavolin/" + rel for rel in DRIVE_LAUNCHERS]
    required += ["usr/lib/tavolin/libtavolin_webengine.so"]
    for path in required:
        if path not in shipped:
            problems.append("the package lacks " + path)
    if sorted(p for p in shipped if p.startswith("usr/bin/")) != sorted("usr/bin/" + p for p in PROGRAMS):
        problems.append("usr/bin holds %s" % [p for p in shipped if p.startswith("usr/bin/")])
    for path in [p for p in shipped if p.startswith(("usr/bin/", "usr/lib/"))]:
        if "not stripped" in run("file", "-b", os.path.join(unpacked, path)):
            problems.append(path + " still carries its debugging data")

    # A package that only ships files is removed and purged by dpkg alone.
    control = scratch + "/control"
    run("dpkg-deb", "-e", deb, control)
    extra = sorted(set(os.listdir(control)) - {"control", "md5sums"})
    if extra:
        problems.append("maintainer files %s: the package must only ship files" % extra)
    return problems


def check_game_icon(session, view):
    """The folder view shows the game's launcher with the game's own icon, found by its
    name in the icon theme, not the generic icon of a file."""
    # The first item's icon: 48 pixels square, centred above its label.
    pixels = session.pixels(view, (300, 60, 720, 600))
    blue = sum(1 for i in range(0, len(pixels), 3)
               if pixels[i + 2] > 200 and pixels[i + 2] - pixels[i] > 120 and pixels[i + 1] < 170)
    if blue < 20:
        raise e2e.Failure("the game's launcher is not shown with the game's icon")


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    version = cache_value(build_dir, "CMAKE_PROJECT_VERSION")
    arch = run("dpkg", "--print-architecture").strip()
    scratch = tempfile.mkdtemp(prefix="tavolin-package-")
    root = scratch + "/root"
    try:
        run("cpack", "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"),
            "-B", scratch + "/out", cwd=build_dir)
        deb = "%s/out/tavolin_%s_%s.deb" % (scratch, version, arch)
        if not os.path.exists(deb):
            raise SystemExit("no %s among %s" % (os.path.basename(deb), os.listdir(scratch + "/out")))
        run("dpkg-deb", "-x", deb, root)

        problems = check_control(deb, version, arch, root)
        problems += check_files(deb, build_dir, scratch, root)
        problems += check_installation(root, "/usr")
        for p in problems:
            print("FAIL package: " + p)
        if problems:
            print("0 passed, 1 failed")
            sys.exit(1)
        print("PASS package")

        # The unpacked files stand for /usr: their programs are on the PATH and their
        # share folder comes first among the system's data folders (the system's own
        # holds what the package depends on, such as the hicolor theme's index).
        def typical_run_from_package(session):
            session.env["PATH"] = root + "/usr/bin:" + session.env["PATH"]
            session.env["XDG_DATA_DIRS"] = root + "/usr/share:/usr/share"
            wait_window = session.wait_window
            folders_checked = []

            def wait_window_and_check_the_folder(*args, **kw):
                window = wait_window(*args, **kw)
                if kw.get("cls") == "Tavolin":   # the category view
                    check_game_icon(session, window)
                    folders_checked.append(window)
                return window

            session.wait_window = wait_window_and_check_the_folder
            typical_run(session)
            if not folders_checked:
                raise e2e.Failure("the typical run showed no category view to check")

        typical_run_from_package.__name__ = "typical_run_from_package"
        e2e.run(typical_run_from_package, build_dir, prefix=root + "/usr")
    finally:
        # The game runs on after the launcher; it was started by its name on the PATH.
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                exe = os.readlink("/proc/%s/exe" % pid)
            except OSError:
                continue
            if exe.startswith(root + "/"):
                os.kill(int(pid), 9)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
