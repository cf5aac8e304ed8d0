#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pelorin::bench {

/// A finished run of a program: its wall time and its peak resident memory.
struct Run
{
    double seconds = 0;
    double peakMiB = 0;
};

/// Starts the program, waits for it and takes its wall time and peak resident memory (the
/// kernel's maximum resident set size); none when it could not run or failed.
std::optional<Run> runProcess(const QString &program, const QStringList &arguments);

/// The median of values (not empty).
double median(std::vector<double> values);

} // namespace pelorin::bench
