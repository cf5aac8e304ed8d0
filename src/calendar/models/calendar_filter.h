#pragma once

#include "calendar_event.h"

#include <QList>
#include <QString>

namespace pelorin::calendar {

/// The calendar filter of the header: "unified" shows every calendar, a calendar id only that
/// calendar's events.
class CalendarFilter
{
public:
    /// The filter value that shows every calendar.
    static QString unified() { return QStringLiteral("unified"); }
    /// True when the filter selected lets event through.
    static bool accepts(const CalendarEvent &event, const QString &selected);
    /// The events the filter selected lets through, in list order.
    static QList<CalendarEvent> apply(const QList<CalendarEvent> &events, const QString &selected);
};

} // namespace pelorin::calendar
