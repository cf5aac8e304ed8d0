/*
 * Serves contacts to views by role, with the name doubling as the display text and name plus
 * address as the accessible text.
 */
#include "contact_list_model.h"

namespace pelorin::slot {

ContactListModel::ContactListModel(QList<Contact> contacts, QObject *parent)
    : RecordListModel([](const Contact &contact) { return contact.email; }, parent)
{
    setSame([](const Contact &a, const Contact &b) { return a == b; });
    setRecords(std::move(contacts));
}

QVariant ContactListModel::recordData(const Contact &contact, int role) const
{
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
