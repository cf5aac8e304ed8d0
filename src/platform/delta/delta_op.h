#pragma once

#include <QJsonObject>
#include <QString>

#include <variant>

namespace pelorin::platform {

/// One insert of a rich-text delta: a run of text or one embed object, with its attributes.
struct DeltaOp
{
    std::variant<QString, QJsonObject> insert;
    QJsonObject attributes;

    bool isText() const { return std::holds_alternative<QString>(insert); }
    /// The inserted text; empty for an embed.
    QString text() const { return isText() ? std::get<QString>(insert) : QString(); }
    /// The embed object; empty for text.
    QJsonObject embed() const { return isText() ? QJsonObject() : std::get<QJsonObject>(insert); }

    friend bool operator==(const DeltaOp &, const DeltaOp &) = default;
};

} // namespace pelorin::platform
