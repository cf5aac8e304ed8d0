/*
 * Translates notification records into the roles that the list view, its delegate and assistive
 * tools ask for. Storage and row handling stay in the base class.
 */
#include "notification_list_model.h"

#include "shell/notifications/notification_menu_popup.h"

namespace pelorin::shell {

// Gives the base class a function that reads a record's id.
NotificationListModel::NotificationListModel(QObject *parent)
    : RecordListModel([](const global::NotificationModel &item) { return item.id; }, parent)
{}

QVariant NotificationListModel::recordData(const global::NotificationModel &item, int role) const
{
    const QString title = item.actor + QLatin1Char(' ') + item.verb;
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return title;
    case TargetRole:
        return item.target;
    case UnreadRole:
        return !item.read;
    case GlyphRole:
        return NotificationMenuPopup::glyphForVerb(item.verb);
    case Qt::AccessibleTextRole:
        // The unread state is added in words, since a screen reader cannot convey a visual mark.
        return item.read ? title : title + QStringLiteral(", unread");
    case Qt::AccessibleDescriptionRole:
        return item.target;
    case Qt::ToolTipRole:
        return title + QLatin1Char('\n') + item.target;
    default:
        return {};
    }
}

} // namespace pelorin::shell
