#pragma once

#include "slot/models/contact.h"

#include <QAbstractListModel>

namespace pelorin::slot {

/// The contacts of the contacts tab, one row each, in the given order.
class ContactListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, EmailRole };

    explicit ContactListModel(QList<Contact> contacts, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Contact> m_contacts;
};

} // namespace pelorin::slot
