#pragma once

#include <QList>
#include <QString>

namespace pelorin::slot {

/// A person of the booking module's contacts tab.
struct Contact
{
    QString name;
    QString email;

    /// The three demonstration contacts: the two people of "Product Demo" and the first of
    /// "Client Meeting".
    static QList<Contact> demoContacts();

    friend bool operator==(const Contact &, const Contact &) = default;
};

} // namespace pelorin::slot
