/*
 * Supplies a fixed list of sample people; each call builds a new list that the caller may change.
 */
#include "contact.h"

namespace pelorin::slot {

QList<Contact> Contact::demoContacts()
{
    return {
        {QStringLiteral("Maya Lindqvist"), QStringLiteral("maya.lindqvist@example.com")},
        {QStringLiteral("Tomas Okafor"), QStringLiteral("tomas.okafor@example.com")},
        {QStringLiteral("Priya Raman"), QStringLiteral("priya.raman@example.com")},
    };
}

} // namespace pelorin::slot
