#pragma once

#include <QString>

namespace pelorin::mail {

/// One message of the unified inbox. Only the unread mark ever changes, in place.
struct Email
{
    QString sender;
    QString subject;
    /// One-line preview of the content.
    QString preview;
    /// Display text of the time ("10:30 AM", "Yesterday"); never parsed.
    QString time;
    /// Name of the account the message belongs to.
    QString account;
    /// One of the filing folders: "inbox", "draft", "sent", "spam", "archived".
    QString folder;
    bool isUnread = false;
    bool isStarred = false;

    friend bool operator==(const Email &, const Email &) = default;
};

} // namespace pelorin::mail
