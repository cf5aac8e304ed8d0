/*
 * Reads a user's profile leniently: the defaults declared on the struct serve as fallbacks.
 */
#include "user_profile.h"

#include "platform/json/json_fields.h"

namespace pelorin::convo {

UserProfile UserProfile::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    UserProfile profile;
    // Each field passes its own current value as the fallback, so defaults live in one place, the
    // struct; a missing status stays "Available". The picture has no fallback and stays none.
    profile.email = Reader::optionalText(json, QStringLiteral("email"), profile.email);
    profile.phoneNumber =
        Reader::optionalText(json, QStringLiteral("phone_number"), profile.phoneNumber);
    profile.location = Reader::optionalText(json, QStringLiteral("location"), profile.location);
    profile.availabilityStatus = Reader::optionalText(
        json, QStringLiteral("availabilitystatus"), profile.availabilityStatus);
    profile.profilePicture = Reader::optionalText(json, QStringLiteral("profile_picture"));
    return profile;
}

} // namespace pelorin::convo
