#pragma once

#include <QList>
#include <QString>

namespace pelorin::global {

/// Which notifications the menu lists, by read state.
enum class NotificationFilter { all, unread, read };

/// Every filter in menu order.
inline QList<NotificationFilter> notificationFilters()
{
    return {NotificationFilter::all, NotificationFilter::unread, NotificationFilter::read};
}

/// The filter's name: "all", "unread" or "read".
inline QString notificationFilterName(NotificationFilter filter)
{
    switch (filter) {
    case NotificationFilter::unread:
        return QStringLiteral("unread");
    case NotificationFilter::read:
        return QStringLiteral("read");
    case NotificationFilter::all:
        break;
    }
    return QStringLiteral("all");
}

} // namespace pelorin::global
