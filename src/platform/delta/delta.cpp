/*
 * Converts rich text between stored strings, JSON and an in-memory list of inserts, and joins,
 * measures and shortens that list. Loading tries the JSON reading first and falls back to plain
 * text, so a stored text that is no valid delta still shows as typed. Reading JSON keeps the
 * inserts as they were stored, while shortening builds its result through append and so joins
 * neighbours with equal attributes.
 */
#include "delta.h"

#include "platform/json/json_parse.h"
#include "platform/json/json_writer.h"
#include "platform/json/ordered_json_array.h"
#include "platform/json/ordered_json_object.h"

#include <QJsonArray>

namespace pelorin::platform {

namespace {

// Null attributes count as absent, since toObject turns them into an empty object. Keys other than
// "insert" and "attributes" are ignored.
std::optional<DeltaOp> readOp(const QJsonValue &item)
{
    if (!item.isObject())
        return std::nullopt;
    const QJsonObject object = item.toObject();
    const QJsonValue insert = object.value(QLatin1String("insert"));
    const QJsonValue attributes = object.value(QLatin1String("attributes"));
    if (!attributes.isUndefined() && !attributes.isNull() && !attributes.isObject())
        return std::nullopt;
    DeltaOp op;
    op.attributes = attributes.toObject();
    if (insert.isString())
        op.insert = insert.toString();
    else if (insert.isObject())
        op.insert = insert.toObject();
    else
        return std::nullopt;
    return op;
}

} // namespace

Delta::Delta(QList<DeltaOp> ops)
    : m_ops(std::move(ops))
{}

QByteArray Delta::emptyDocumentJson()
{
    return QByteArrayLiteral("[{\"insert\":\"\\n\"}]");
}

// One unreadable item rejects the whole list, so no partial document comes back. An empty list is
// valid and gives a delta without inserts.
std::optional<Delta> Delta::fromJson(const QByteArray &json)
{
    const std::optional<QJsonValue> document = readJsonDocument(json);
    if (!document || !document->isArray())
        return std::nullopt;
    Delta delta;
    const QJsonArray items = document->toArray();
    for (const QJsonValue &item : items) {
        std::optional<DeltaOp> op = readOp(item);
        if (!op)
            return std::nullopt;
        delta.m_ops.append(std::move(*op));
    }
    return delta;
}

Delta Delta::load(const QString &stored)
{
    if (stored.isEmpty())
        return Delta({DeltaOp{QStringLiteral("\n"), {}}});
    if (std::optional<Delta> delta = fromJson(stored.toUtf8()))
        return *delta;
    return fromPlainText(stored);
}

Delta Delta::fromPlainText(const QString &text)
{
    return Delta({DeltaOp{text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'), {}}});
}

QByteArray Delta::toJson() const
{
    OrderedJsonArray array;
    for (const DeltaOp &op : m_ops) {
        OrderedJsonObject object;
        if (op.isText())
            object.append(QStringLiteral("insert"), op.text());
        else
            object.append(QStringLiteral("insert"), op.embed());
        if (!op.attributes.isEmpty())
            object.append(QStringLiteral("attributes"), op.attributes);
        array.append(object);
    }
    return array.toJson();
}

QString Delta::plainText() const
{
    QString text;
    for (const DeltaOp &op : m_ops) {
        if (op.isText())
            text += op.text();
    }
    return text;
}

// Empty text is dropped, so callers may pass a run without checking it. Embeds are never joined,
// even when equal.
void Delta::append(DeltaOp op)
{
    if (op.isText() && op.text().isEmpty())
        return;
    if (!m_ops.isEmpty() && op.isText() && m_ops.last().isText()
        && m_ops.last().attributes == op.attributes) {
        // In place: a copy of the joined text on each join grows with the square of its length.
        std::get<QString>(m_ops.last().insert) += std::get<QString>(op.insert);
        return;
    }
    m_ops.append(std::move(op));
}

qsizetype Delta::length() const
{
    qsizetype length = 0;
    for (const DeltaOp &op : m_ops)
        length += op.isText() ? std::get<QString>(op.insert).size() : 1;
    return length;
}

// The ellipsis and line break come on top of the limit: "Hello world" cut at 5 gives "Hello…" and
// a line break, 7 characters. The ellipsis has no attributes, so it joins the kept text only when
// that has none either.
std::optional<Delta> Delta::beginning(qsizetype maxChars) const
{
    if (length() <= maxChars)
        return std::nullopt;
    Delta kept;
    qsizetype left = maxChars;
    for (const DeltaOp &op : m_ops) {
        if (left == 0)
            break;
        if (!op.isText()) {
            kept.append(op);
            --left;
            continue;
        }
        const QString &text = std::get<QString>(op.insert);
        if (text.size() <= left) {
            kept.append(op);
            left -= text.size();
            continue;
        }
        // With one place left before a character stored as two units, take drops from 1 to 0, and
        // append ignores the empty text.
        qsizetype take = left;
        if (take > 0 && text.at(take - 1).isHighSurrogate())
            --take;
        kept.append(DeltaOp{text.left(take), op.attributes});
        break;
    }
    kept.append(DeltaOp{QString(QChar(0x2026)), {}});
    kept.append(DeltaOp{QStringLiteral("\n"), {}});
    return kept;
}

} // namespace pelorin::platform
