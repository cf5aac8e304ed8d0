#include "guest_list_model.h"

namespace pelorin::calendar {

GuestListModel::GuestListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

QString GuestListModel::chipText(const Guest &guest)
{
    return guest.name + QStringLiteral(" (") + guest.email + QLatin1Char(')');
}

int GuestListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_guests.size());
}

QVariant GuestListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Guest &guest = m_guests.at(index.row());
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

void GuestListModel::setGuests(const QList<Guest> &guests)
{
    beginResetModel();
    m_guests = guests;
    endResetModel();
}

void GuestListModel::appendGuest(const Guest &guest)
{
    const int row = int(m_guests.size());
    beginInsertRows({}, row, row);
    m_guests.append(guest);
    endInsertRows();
}

void GuestListModel::removeGuest(int row)
{
    if (row < 0 || row >= m_guests.size())
        return;
    beginRemoveRows({}, row, row);
    m_guests.removeAt(row);
    endRemoveRows();
}

} // namespace pelorin::calendar
