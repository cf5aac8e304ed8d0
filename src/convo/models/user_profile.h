#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// Another user's profile as the member profile shows it.
struct UserProfile
{
    QString email;
    QString phoneNumber;
    QString location;
    QString availabilityStatus = QStringLiteral("Available");
    std::optional<QString> profilePicture;

    /// Reads the user-profile reply ("email", "phone_number", "location", "availabilitystatus",
    /// "profile_picture"); an absent or null key keeps its default. Throws platform::JsonError
    /// on a value of another type.
    static UserProfile fromJson(const QJsonObject &json);
};

} // namespace pelorin::convo
