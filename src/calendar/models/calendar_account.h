#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace pelorin::calendar {

/// One calendar whose events the unified calendar merges.
struct CalendarAccount
{
    QString id;
    QString name;
    QColor color;

    /// The first calendar whose id equals id, else the first calendar of the list; the list
    /// must not be empty.
    static const CalendarAccount &byId(const QList<CalendarAccount> &calendars, const QString &id);

    bool operator==(const CalendarAccount &) const = default;
};

} // namespace pelorin::calendar
