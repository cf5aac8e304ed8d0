#include "timeline_math.h"

#include "platform/date_format/date_format.h"

#include <cmath>

namespace pelorin::board {

QString TimelineMath::modeName(TimelineMode mode)
{
    switch (mode) {
    case TimelineMode::Day:
        return QStringLiteral("day");
    case TimelineMode::Week:
        return QStringLiteral("week");
    case TimelineMode::Month:
        return QStringLiteral("month");
    case TimelineMode::Quarter:
        return QStringLiteral("quarter");
    }
    return {};
}

double TimelineMath::unitWidth(TimelineMode mode)
{
    switch (mode) {
    case TimelineMode::Day:
        return 80;
    case TimelineMode::Week:
        return 100;
    case TimelineMode::Month:
        return 150;
    case TimelineMode::Quarter:
        return 200;
    }
    return 80;
}

double TimelineMath::barLength(TimelineMode mode)
{
    switch (mode) {
    case TimelineMode::Day:
        return 3;
    case TimelineMode::Week:
        return 3.0 / 7;
    case TimelineMode::Month:
        return 0.1;
    case TimelineMode::Quarter:
        return 1.0 / 30;
    }
    return 3;
}

QDateTime TimelineMath::adjustToModeStart(const QDateTime &date, TimelineMode mode)
{
    const QDate day = date.toLocalTime().date();
    switch (mode) {
    case TimelineMode::Day:
        return QDateTime(day, QTime(0, 0));
    case TimelineMode::Week:
        return QDateTime(day.addDays(-(day.dayOfWeek() - 1)), QTime(0, 0));
    case TimelineMode::Month:
        return QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0));
    case TimelineMode::Quarter:
        return QDateTime(QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0));
    }
    return date;
}

int TimelineMath::monthDifference(const QDateTime &a, const QDateTime &b)
{
    const QDate from = a.toLocalTime().date();
    const QDate to = b.toLocalTime().date();
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

int TimelineMath::quarterDifference(const QDateTime &a, const QDateTime &b)
{
    return int(std::ceil(monthDifference(a, b) / 3.0));
}

double TimelineMath::computeOffset(const QDateTime &date, const QDateTime &start, TimelineMode mode)
{
    const qint64 days = start.toLocalTime().date().daysTo(date.toLocalTime().date());
    switch (mode) {
    case TimelineMode::Day:
        return double(days);
    case TimelineMode::Week:
        return days / 7.0;
    case TimelineMode::Month:
        return monthDifference(start, date);
    case TimelineMode::Quarter:
        return quarterDifference(start, date);
    }
    return 0;
}

QString TimelineMath::getHeaderLabel(const QDateTime &start, int index, TimelineMode mode)
{
    using platform::DateFormat;
    const QDate first = start.toLocalTime().date();
    switch (mode) {
    case TimelineMode::Day:
        return DateFormat::formatSkeleton(first.addDays(index), QStringLiteral("MMMd"));
    case TimelineMode::Week: {
        const QDate day = first.addDays(7 * qint64(index));
        return DateFormat::formatSkeleton(day, QStringLiteral("MMMd")) + QStringLiteral(" - ")
               + DateFormat::formatSkeleton(day.addDays(6), QStringLiteral("MMMd"));
    }
    case TimelineMode::Month:
        return DateFormat::formatSkeleton(QDate(first.year(), first.month(), 1).addMonths(index),
                                          QStringLiteral("yMMM"));
    case TimelineMode::Quarter: {
        const int a = 3 * index + (first.month() - 1);
        return QStringLiteral("Q%1 %2").arg((a % 12) / 3 + 1).arg(first.year() + a / 12);
    }
    }
    return {};
}

TimelineMath::Range
TimelineMath::computeRange(const QList<Task> &tasks, const QDateTime &now, TimelineMode mode)
{
    if (tasks.isEmpty())
        return {adjustToModeStart(now.addDays(-2), mode), now.addDays(3)};
    QDateTime earliest;
    QDateTime latest;
    for (const Task &task : tasks) {
        const QDateTime date = task.dueDate() ? *task.dueDate() : now;
        if (!earliest.isValid() || date < earliest)
            earliest = date;
        if (!latest.isValid() || date > latest)
            latest = date;
    }
    // Calendar days, so the margins stay whole days across a daylight-saving change.
    return {adjustToModeStart(earliest, mode).addDays(-2),
            adjustToModeStart(latest, mode).addDays(3)};
}

int TimelineMath::cellCount(const Range &range, TimelineMode mode)
{
    if (mode == TimelineMode::Day)
        return int(std::max<qint64>(
            0, range.start.toLocalTime().date().daysTo(range.end.toLocalTime().date())));
    return int(std::floor(computeOffset(range.end, range.start, mode))) + 1;
}

double TimelineMath::todayTarget(const QDateTime &now,
                                 const QDateTime &start,
                                 TimelineMode mode,
                                 int windowWidth)
{
    const double w = unitWidth(mode);
    return std::max(0.0, computeOffset(now, start, mode) * w - (windowWidth - 250) / 2.0 + w / 2);
}

double TimelineMath::taskTarget(const Task &task,
                                const QDateTime &start,
                                TimelineMode mode,
                                int windowWidth)
{
    const double w = unitWidth(mode);
    const QDateTime date = task.dueDate() ? *task.dueDate() : start;
    return std::max(0.0, computeOffset(date, start, mode) * w - (windowWidth - 250) / 2.0);
}

} // namespace pelorin::board
