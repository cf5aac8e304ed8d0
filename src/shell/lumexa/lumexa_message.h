#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace pelorin::shell {

/// One entry of the Lumexa conversation: what the user typed or what the assistant answered.
struct LumexaMessage
{
    /// A button offered under an assistant message.
    struct Action
    {
        QString type; // "quick_action"
        QString label;
        QString iconName;
        std::function<void()> action;
    };

    QString type; // "user", "ai", "system" or "action"
    QString content;
    QDateTime timestamp;
    std::optional<QString> source;
    std::optional<double> confidence;
    std::optional<QList<Action>> actions;

    /// The hour without a leading zero, ":" and the minute with two digits ("9:05", "0:07").
    static QString formatTime(const QDateTime &time);
    /// The confidence times 100, rounded, followed by "%" ("95%").
    static QString formatConfidence(double confidence);
};

} // namespace pelorin::shell
