/*
 * Holds the route paths as constants, some fixed and some patterns. In a pattern, a segment that
 * starts with a colon is a placeholder for a parameter, so a screen has to put a real value there
 * before it navigates.
 */
#pragma once

#include <QString>

/// The program's route paths, written once; the route table and every screen that navigates
/// use these.
namespace pelorin::global::RoutePaths {

// Being inline, each constant is one object for the whole program, however many files include this
// header.
inline const QString root = QStringLiteral("/");
inline const QString login = QStringLiteral("/login");
inline const QString signup = QStringLiteral("/signup");
inline const QString forgotPassword = QStringLiteral("/forgot-password");
// Takes two values in this order: uid 7 and token abc give /reset-password/7/abc.
inline const QString resetPassword = QStringLiteral("/reset-password/:uid/:token");
inline const QString questionnaire = QStringLiteral("/questionnaire");
inline const QString newCorvale = QStringLiteral("/new/corvale");
inline const QString splash = QStringLiteral("/splash");
// One value fills the last segment: meetingId 42 gives /join/42.
inline const QString join = QStringLiteral("/join/:meetingId");
inline const QString book = QStringLiteral("/book/:bookingId");
inline const QString chat = QStringLiteral("/chat");
inline const QString meet = QStringLiteral("/meet");
inline const QString board = QStringLiteral("/board");
inline const QString doc = QStringLiteral("/doc");
inline const QString drive = QStringLiteral("/drive");
inline const QString workflow = QStringLiteral("/workflow");
inline const QString slot = QStringLiteral("/slot");
inline const QString mail = QStringLiteral("/mail");
inline const QString calendar = QStringLiteral("/calendar");

} // namespace pelorin::global::RoutePaths
