/*
 * Chooses a chat answer with one keyword test and fills in its text, source, confidence and time.
 * The keyword answer also carries a button whose handler writes a log line.
 */
#include "lumexa_reply_rule.h"

#include <QLoggingCategory>

namespace pelorin::shell {

namespace {
Q_LOGGING_CATEGORY(lumexaLog, "pelorin.lumexa", QtInfoMsg)
}

LumexaMessage LumexaReplyRule::reply(const QString &text, const QDateTime &now)
{
    LumexaMessage message;
    message.type = QStringLiteral("ai");
    message.timestamp = now;
    // This is a substring test, so "notional" matches too; an empty text falls through to the
    // generic reply.
    if (text.toLower().contains(QLatin1String("notion"))) {
        message.content = QStringLiteral("Created new project board in Notion");
        message.source = QStringLiteral("Notion");
        message.confidence = 0.95;
        LumexaMessage::Action open;
        open.type = QStringLiteral("quick_action");
        open.label = QStringLiteral("Open Board");
        open.iconName = QStringLiteral("file-document");
        // A static function needs no object, so the button stays usable after reply() has
        // returned.
        open.action = &LumexaReplyRule::openNotionTask;
        message.actions = QList<LumexaMessage::Action>{open};
        return message;
    }
    message.content = QStringLiteral("I'm still learning! Here's what I found for: ") + text;
    message.source = QStringLiteral("Lumexa");
    message.confidence = 0.82;
    return message;
}

void LumexaReplyRule::openNotionTask()
{
    qCInfo(lumexaLog, "Opening Notion task...");
}

} // namespace pelorin::shell
