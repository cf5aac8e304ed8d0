#include "guest_list_model.h"

namespace pelorin::calendar {

GuestListModel::GuestListModel(QObject *parent)
    : KeyedListModel(parent)
{}

QString GuestListModel::chipText(const Guest &guest)
{
    return guest.name + QStringLiteral(" (") + guest.email + QLatin1Char(')');
}

QVariant GuestListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Guest &guest = valueAt(index.row());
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
