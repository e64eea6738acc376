// Start-up of any program, seen from outside: starts it and prints the milliseconds until
// a top-level window whose title contains the given text is mapped on the X display, then
// ends the program. Works the same for our programs and for the Debian ones beside them.
// Several title texts separated by '|' wait for a window of each (a program that opens
// two windows at start is on screen once both are).
//
// With --rss <seconds>, it then lets the program settle that long and prints, after the
// milliseconds, the resident memory in KiB of the program and every process it started
// (its process group). The program's output goes to /dev/null.
//
//   bench_mapwait [--rss <seconds>] <title text> <timeout s> <program> [arguments...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {
double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

bool titleMatches(Display *dpy, Window w, const char *text)
{
    XTextProperty prop{};
    bool match = false;
    if (XGetWMName(dpy, w, &prop) && prop.value) {
        match = std::strstr(reinterpret_cast<const char *>(prop.value), text) != nullptr;
        XFree(prop.value);
    }
    return match;
}

bool isMapped(Display *dpy, Window w)
{
    XWindowAttributes attrs{};
    return XGetWindowAttributes(dpy, w, &attrs) && attrs.map_state == IsViewable;
}
// The process group of a process, from /proc (0 when it has gone).
pid_t groupOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    // The command name (in parentheses) may hold blanks: the fields after it are plain.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state = 0;
    pid_t parent = 0, group = 0;
    rest >> state >> parent >> group;
    return group;
}

long rssKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:" && status >> value)
            return value;
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// The resident memory of every process in a process group: the program and the
// processes it started, also those that left their parent (a browser that hands its
// start to a process of its own).
long groupRssKib(pid_t group)
{
    long total = 0;
    if (DIR *proc = opendir("/proc")) {
        while (dirent *entry = readdir(proc)) {
            const pid_t pid = pid_t(std::atoi(entry->d_name));
            if (pid > 0 && groupOf(pid) == group)
                total += rssKib(pid);
        }
        closedir(proc);
    }
    return total;
}

// Windows may go away between the moment they are seen and the moment they are looked
// at; the errors that gives are no reason to stop watching.
int ignoreXError(Display *, XErrorEvent *) { return 0; }

std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}
} // namespace

int main(int argc, char **argv)
{
    double settleS = -1;
    if (argc > 2 && std::strcmp(argv[1], "--rss") == 0) {
        settleS = std::atof(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s [--rss <seconds>] <title text> <timeout s> <program> [args...]\n", argv[0]);
        return 2;
    }
    const char *text = argv[1];
    const std::vector<std::string> titles = split(text, '|');
    std::vector<bool> seen(titles.size(), false);
    const double timeoutMs = std::atof(argv[2]) * 1000.0;
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreXError);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = nowMs();
    const pid_t child = fork();
    if (child > 0)
        setpgid(child, child);   // set on both sides: whichever runs first
    if (child == 0) {
        // A group of its own, so that everything it starts can be counted and ended;
        // and no hold on our output, which the caller reads to its end.
        setpgid(0, 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    // Titles are often set after the window is mapped: watch name changes of new windows too.
    double found = -1;
    while (found < 0 && nowMs() - start < timeoutMs) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == CreateNotify) {
                XSelectInput(dpy, ev.xcreatewindow.window, PropertyChangeMask | StructureNotifyMask);
            } else if (ev.type == MapNotify || ev.type == PropertyNotify) {
                const Window w = ev.type == MapNotify ? ev.xmap.window : ev.xproperty.window;
                bool all = true;
                for (size_t i = 0; i < titles.size(); ++i) {
                    if (!seen[i] && titleMatches(dpy, w, titles[i].c_str()) && isMapped(dpy, w))
                        seen[i] = true;
                    all = all && seen[i];
                }
                if (all) {
                    found = nowMs() - start;
                    break;
                }
            }
        }
        int status = 0;
        if (found < 0 && waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "%s ended before showing its window\n", argv[3]);
            return 1;
        }
        if (found < 0)
            usleep(500);
    }
    long rss = -1;
    if (found >= 0 && settleS >= 0) {
        usleep(useconds_t(settleS * 1e6));
        rss = groupRssKib(child);
    }
    kill(-child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(child, &status, WNOHANG) == 0; ++i)
        usleep(10000);
    kill(-child, SIGKILL);
    waitpid(child, &status, 0);
    if (found < 0) {
        std::fprintf(stderr, "no window titled \"%s\" within %.0f s\n", text, timeoutMs / 1000);
        return 1;
    }
    if (rss >= 0)
        std::printf("%.1f %ld\n", found, rss);
    else
        std::printf("%.1f\n", found);
    return 0;
}
