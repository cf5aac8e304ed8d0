#pragma once

#include <QString>

namespace pelorin::calendar {

/// A person invited to a calendar event.
struct Guest
{
    QString name;
    QString email;

    /// The guest made from typed text: named by the part before the first at sign (the whole
    /// text when it has none), with the whole text as the address; nothing is validated.
    static Guest fromText(const QString &text);
    /// The name, " <", the address and ">".
    QString toString() const;

    bool operator==(const Guest &) const = default;
};

} // namespace pelorin::calendar
