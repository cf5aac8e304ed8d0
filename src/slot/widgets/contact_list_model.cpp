#include "contact_list_model.h"

namespace pelorin::slot {

ContactListModel::ContactListModel(QList<Contact> contacts, QObject *parent)
    : QAbstractListModel(parent)
    , m_contacts(std::move(contacts))
{}

int ContactListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_contacts.size());
}

QVariant ContactListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Contact &contact = m_contacts.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return contact.name;
    case EmailRole:
        return contact.email;
    case Qt::AccessibleTextRole:
        return contact.name + QStringLiteral(", ") + contact.email;
    default:
        return {};
    }
}

} // namespace pelorin::slot
