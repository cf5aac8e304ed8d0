#pragma once

#include <QJsonValue>

namespace pelorin::platform {
class Box;
}

namespace pelorin::core {

/// The orders in which the sign-in and the sign-up screens write the user's keys.
enum class UserKeyOrder { SignIn, SignUp };

/// Writes the signed-in user's "useremail", "userId" (the text form of "id"), "userData",
/// "userName" ("full_name", else "email") and "userAvatar" ("profile_picture") into the
/// settings box. A key whose source is missing or null is left as it is; a user that is not an
/// object writes nothing. Throws BoxError when a write fails.
void storeUserDetails(platform::Box &settings, const QJsonValue &user, UserKeyOrder order);

} // namespace pelorin::core
