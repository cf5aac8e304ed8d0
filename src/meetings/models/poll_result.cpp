/*
 * Reads a poll in two passes when given text: fromJson checks the decoded object and fills the
 * poll, then the raw text is walked again to put the options in arrival order. Called by itself,
 * fromJson leaves them in key order.
 */
#include "poll_result.h"

#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_read.h"

namespace pelorin::meetings {

namespace {

const QString optionsKey = QStringLiteral("options");

qint64 voteCount(const QString &option, const QJsonValue &value)
{
    // Wrapped in an object of one key, since the integer check works on a key of an object.
    const QJsonObject holder{{option, value}};
    return platform::JsonFields::requiredInteger(holder, option);
}

} // namespace

PollResult PollResult::fromJsonText(const QByteArray &objectText)
{
    const QJsonObject json = platform::readObject(objectText);
    PollResult poll = fromJson(json);
    // The decoded object sorts its keys; the text keeps the order they came in.
    for (const auto &entry : platform::readRawEntries(objectText)) {
        if (entry.first != optionsKey)
            continue;
        // Drops the sorted options fromJson added; without this each would stand twice.
        poll.options.clear();
        for (const auto &option : platform::readOrderedEntries(entry.second))
            poll.options.append({option.first, voteCount(option.first, option.second)});
    }
    return poll;
}

PollResult PollResult::fromJson(const QJsonObject &json)
{
    PollResult poll;
    poll.question = platform::JsonFields::requiredText(json, QStringLiteral("question"));
    const QJsonObject options = platform::JsonFields::requiredObject(json, optionsKey);
    for (auto it = options.constBegin(); it != options.constEnd(); ++it)
        poll.options.append({it.key(), voteCount(it.key(), it.value())});
    return poll;
}

} // namespace pelorin::meetings
