// Times a program's start from outside it: from just before the process is spawned to the last
// paint the X server saw (damage anywhere on the screen), a paint counting as the last once the
// given quiet follows it. A focused field's caret blinks later than that and does not count.
// Then it reads the process's proportional set size, writes "report <ns>" (the last paint on
// the realtime clock) to the program's standard input and passes on the line the program
// answers (the start-up probe linked into it).
// Usage: startup_paint_watch [--no-probe] QUIET_MS PROGRAM [ARGS...]; needs DISPLAY on a server
// with DAMAGE. With --no-probe (a program without the probe, such as another spreadsheet) it
// asks nothing and ends the program once its paints have stopped.
// Prints: lastPaintMs=... rssKiB=... pssKiB=... damages=... followed by the program's answer.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// A start gives up sooner than a program opening a large file.
constexpr long long startGiveUpMs = 20'000;
constexpr long long fileGiveUpMs = 180'000;

long long nowNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The process's memory of the kind named ("Rss:", "Pss:"), in KiB, or -1.
long long memoryKiB(pid_t pid, const std::string &kind)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind(kind, 0) == 0)
            return std::atoll(line.c_str() + kind.size());
    }
    return -1;
}

// One line from fd, waiting at most timeoutMs.
std::string readLine(int fd, int timeoutMs)
{
    std::string line;
    const long long deadline = nowNs(CLOCK_MONOTONIC) + timeoutMs * 1'000'000LL;
    char c = 0;
    while (true) {
        const long long left = (deadline - nowNs(CLOCK_MONOTONIC)) / 1'000'000;
        pollfd readable{fd, POLLIN, 0};
        if (left <= 0 || poll(&readable, 1, int(left)) <= 0)
            break;
        const ssize_t got = read(fd, &c, 1);
        if (got <= 0 || c == '\n')
            break;
        line += c;
    }
    return line;
}

} // namespace

// Ends a program that does not end by itself: asked first, then stopped.
void endProgram(pid_t pid, int *status)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100 && waitpid(pid, status, WNOHANG) == 0; ++i)
        usleep(20'000);
    if (waitpid(pid, status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, status, 0);
    }
}

int main(int argc, char *argv[])
{
    const bool probe = !(argc > 1 && std::strcmp(argv[1], "--no-probe") == 0);
    if (!probe) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s [--no-probe] QUIET_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const long long quietNs = std::atoll(argv[1]) * 1'000'000LL;
    const long long giveUpMs = probe ? startGiveUpMs : fileGiveUpMs;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_paint_watch: no X display\n");
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startup_paint_watch: the X server has no DAMAGE extension\n");
        return 2;
    }
    int major = 1;
    int minor = 1;
    XDamageQueryVersion(display, &major, &minor);
    // Every drawing on the screen lands on the root window's damage, whichever window it was in.
    const Damage damage =
        XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent stale;
        XNextEvent(display, &stale);
    }

    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return 2;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    for (const int unused : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        posix_spawn_file_actions_addclose(&actions, unused);
    posix_spawn_file_actions_addclose(&actions, ConnectionNumber(display));
    // The program's clock for the probe's own figures starts where this one does.
    const long long startRealNs = nowNs(CLOCK_REALTIME);
    setenv("STARTUP_T0_NS", std::to_string(startRealNs).c_str(), 1);
    const long long startNs = nowNs(CLOCK_MONOTONIC);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[2], &actions, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "startup_paint_watch: cannot start %s\n", argv[2]);
        return 2;
    }
    close(toChild[0]);
    close(fromChild[1]);

    long long lastPaintNs = 0;
    int damages = 0;
    const int xfd = ConnectionNumber(display);
    while (true) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                lastPaintNs = nowNs(CLOCK_MONOTONIC);
                ++damages;
            }
        }
        const long long now = nowNs(CLOCK_MONOTONIC);
        if (lastPaintNs && now - lastPaintNs >= quietNs)
            break;
        if (now - startNs >= giveUpMs * 1'000'000LL)
            break;
        const long long until =
            lastPaintNs ? lastPaintNs + quietNs : startNs + giveUpMs * 1'000'000;
        pollfd readable{xfd, POLLIN, 0};
        poll(&readable, 1, int((until - now) / 1'000'000) + 1);
        if (readable.revents & POLLIN)
            XEventsQueued(display, QueuedAfterReading);
    }
    const long long rss = memoryKiB(pid, "Rss:");
    const long long pss = memoryKiB(pid, "Pss:");
    std::string answer;
    int status = 0;
    if (probe) {
        const std::string request =
            "report " + std::to_string(lastPaintNs ? startRealNs + (lastPaintNs - startNs) : 0)
            + "\n";
        if (write(toChild[1], request.data(), request.size()) < 0)
            std::fprintf(stderr, "startup_paint_watch: the program took no request\n");
        answer = readLine(fromChild[0], 10'000);
        close(toChild[1]);
        // It ends by itself once it answered; one that does not is stopped.
        for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i)
            usleep(20'000);
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    } else {
        close(toChild[1]);
        endProgram(pid, &status);
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    std::printf("lastPaintMs=%.1f rssKiB=%lld pssKiB=%lld damages=%d %s\n",
                lastPaintNs ? (lastPaintNs - startNs) / 1e6 : -1.0,
                rss,
                pss,
                damages,
                answer.c_str());
    return lastPaintNs ? 0 : 1;
}
