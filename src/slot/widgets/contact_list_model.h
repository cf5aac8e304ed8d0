#pragma once

#include "global/models/record_list_model.h"
#include "slot/models/contact.h"

namespace pelorin::slot {

/// The contacts of the contacts tab, one row each, in the given order; a contact is known by
/// its e-mail address.
class ContactListModel : public global::RecordListModel<Contact>
{
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, EmailRole };

    explicit ContactListModel(QList<Contact> contacts, QObject *parent = nullptr);

protected:
    QVariant recordData(const Contact &contact, int role) const override;
};

} // namespace pelorin::slot
