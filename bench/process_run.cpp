/*
 * Runs another program as a child process and measures it from fork to exit, handing back figures
 * only for a run that exited with status 0. The median helper condenses the figures of repeated
 * runs.
 */
#include "process_run.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelorin::bench {

std::optional<Run> runProcess(const QString &program, const QStringList &arguments)
{
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    // These pointers lead into storage, which has to stay alive and unchanged until execv has used
    // them.
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Buffered output would be written a second time by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        // The child's output would only disturb the table; a failure shows in its exit status.
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so an earlier, larger run cannot raise the peak.
    if (::wait4(pid, &status, 0, &usage) != pid)
        return std::nullopt;
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return std::nullopt;
    }
    // Linux gives the peak in KiB: 51200 becomes 50 MiB.
    return Run{seconds, double(usage.ru_maxrss) / 1024.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // With an even count this is the upper of the middle two: 3 for 1, 2, 3, 4.
    return values[values.size() / 2];
}

} // namespace pelorin::bench
