/*
 * Answers the chip list's questions about a guest by role, while the base model keeps the rows.
 * The visible text doubles as the accessible name, and the tool tip shows the guest's own string
 * form.
 */
#include "guest_list_model.h"

namespace pelorin::calendar {

GuestListModel::GuestListModel(QObject *parent)
    : KeyedListModel(parent)
{}

QString GuestListModel::chipText(const Guest &guest)
{
    return guest.name + QStringLiteral(" (") + guest.email + QLatin1Char(')');
}

QVariant GuestListModel::valueData(const Guest &guest, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return chipText(guest);
    case Qt::AccessibleDescriptionRole:
        return QStringLiteral("Guest; press Delete to remove");
    case Qt::ToolTipRole:
        return guest.toString();
    default:
        return {};
    }
}

} // namespace pelorin::calendar
