/*
 * Shared spellings of the local store's box names and entry keys, so code that writes an entry and
 * code that reads it use the same text.
 */
#pragma once

#include <QString>

namespace pelorin::global {

/// Names of the local store's boxes and keys.
namespace SettingsKeys {
// The token lives in this box, which openSecureBox opens encrypted; the settings box is plain.
inline const QString authBox = QStringLiteral("auth");
inline const QString settingsBox = QStringLiteral("settings");

inline const QString token = QStringLiteral("token");

inline const QString currentWorkspaceId = QStringLiteral("currentWorkspaceId");
inline const QString selectedBoardId = QStringLiteral("selectedBoardId");
// Lower case throughout, unlike userId and userName; a respelled key would no longer match an
// entry saved under this one.
inline const QString userEmail = QStringLiteral("useremail");
inline const QString userId = QStringLiteral("userId");
inline const QString userData = QStringLiteral("userData");
inline const QString userName = QStringLiteral("userName");
inline const QString userAvatar = QStringLiteral("userAvatar");
inline const QString selectedTab = QStringLiteral("selectedTab");
inline const QString isCollapsed = QStringLiteral("isCollapsed");
} // namespace SettingsKeys

} // namespace pelorin::global
