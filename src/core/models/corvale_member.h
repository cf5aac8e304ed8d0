#pragma once

#include <QJsonObject>
#include <QString>

namespace pelorin::core {

/// One member of a Corvale as its manage dialog lists it.
struct CorvaleMember
{
    /// The text form of the membership's "id".
    QString membershipId;
    /// The user's "id", trimmed and lower-cased, to find the current user's membership.
    QString userKey;
    /// "full_name", else "email", else "Unknown".
    QString name;
    QString email;
    /// The membership's "role", "member" when absent or null.
    QString role;
    /// "availability_status" as sent, "available" when absent.
    QString status;
    /// "profile_picture", an image address, or empty.
    QString picture;

    /// Reads one membership object; a missing "user" gives an unknown user. Never throws.
    static CorvaleMember fromJson(const QJsonObject &membership);

    bool operator==(const CorvaleMember &other) const = default;
};

} // namespace pelorin::core
