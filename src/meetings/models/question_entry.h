#pragma once

#include <QJsonObject>
#include <QString>

namespace pelorin::meetings {

/// A question asked in a meeting.
struct QuestionEntry
{
    QString question;
    bool answered = false;

    /// Throws platform::JsonError on a missing or mistyped key.
    static QuestionEntry fromJson(const QJsonObject &json);
};

} // namespace pelorin::meetings
