#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace pelorin::meetings {

/// One poll of a meeting's insights.
struct PollResult
{
    QString question;
    /// Each option's text with its vote count, in the order the reply gave them.
    QList<QPair<QString, qint64>> options;

    /// Reads one poll from its JSON object text, keeping the options in arrival order. Throws
    /// platform::JsonError on a missing or mistyped key or a count that is no integer.
    static PollResult fromJsonText(const QByteArray &objectText);
    /// Reads one decoded poll; its options come in the decoded object's key order.
    static PollResult fromJson(const QJsonObject &json);
};

} // namespace pelorin::meetings
