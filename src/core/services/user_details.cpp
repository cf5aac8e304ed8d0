/*
 * Copies the user object of a sign-in or sign-up reply into the settings box, one key at a time.
 * The order argument only moves the avatar write; the other keys keep their sequence. A write that
 * throws skips the ones after it, and nothing here undoes those before it.
 */
#include "user_details.h"

#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "platform/json/json_text.h"

#include <QJsonObject>

namespace pelorin::core {

namespace SettingsKeys = global::SettingsKeys;

namespace {

bool isGiven(const QJsonValue &value)
{
    // A missing key reads as undefined, so absent and null count alike; an empty string still
    // counts as given.
    return !value.isUndefined() && !value.isNull();
}

} // namespace

void storeUserDetails(platform::Box &settings, const QJsonValue &user, UserKeyOrder order)
{
    if (!user.isObject())
        return;
    const QJsonObject object = user.toObject();
    const QJsonValue email = object.value(QStringLiteral("email"));
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue fullName = object.value(QStringLiteral("full_name"));
    const QJsonValue picture = object.value(QStringLiteral("profile_picture"));

    const auto writeName = [&] {
        if (isGiven(fullName))
            settings.put(SettingsKeys::userName, fullName);
        else if (isGiven(email))
            settings.put(SettingsKeys::userName, email);
    };
    const auto writeAvatar = [&] {
        if (isGiven(picture))
            settings.put(SettingsKeys::userAvatar, picture);
    };

    if (isGiven(email))
        settings.put(SettingsKeys::userEmail, email);
    if (isGiven(id))
        settings.put(SettingsKeys::userId, platform::textOfValue(id));
    // Sign-up writes the avatar before the user data, sign-in after the name.
    if (order == UserKeyOrder::SignUp)
        writeAvatar();
    settings.put(SettingsKeys::userData, object);
    writeName();
    if (order == UserKeyOrder::SignIn)
        writeAvatar();
}

} // namespace pelorin::core
