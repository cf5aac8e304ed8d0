#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pelorin::meetings {

/// One scheduled meeting. The chat builds records of type "chatroom" directly.
struct Meeting
{
    QString id;
    /// The join ID; the empty text when the backend sent none.
    QString meetingId;
    QString title;
    std::optional<QString> description;
    /// "scheduled", "recurring" or "chatroom".
    QString meetingType;
    /// In the zone the text gave.
    QDateTime startTime;
    /// The room's id.
    QString room;
    /// Kept exactly as received, the empty text included.
    std::optional<QString> recurrenceRule;

    /// Throws platform::JsonError on a missing or mistyped required key, a "room" that is
    /// neither a text nor an object with a text "id", or a date-time that does not parse.
    static Meeting fromJson(const QJsonObject &json);
    /// Orders meetings by start, earliest first, keeping the order of equal starts. The records
    /// are moved, not copied, so a list the caller owns is sorted without touching its texts.
    static void sortByStart(QList<Meeting> &meetings);

    bool operator==(const Meeting &) const = default;
};

} // namespace pelorin::meetings
