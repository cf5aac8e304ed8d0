#pragma once

#include "platform/delta/delta_op.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace pelorin::platform {

/// A rich-text document as a list of inserts; a line's block attributes (header, list,
/// alignment...) sit on the insert of its line break.
class Delta
{
public:
    Delta() = default;
    explicit Delta(QList<DeltaOp> ops);

    /// The JSON text of the empty document: one insert of a single line break.
    static QByteArray emptyDocumentJson();

    /// The delta of a JSON list of inserts; none when the text is not JSON, not a list, or an
    /// item is not an insert of text or of an object (attributes, when present, an object).
    static std::optional<Delta> fromJson(const QByteArray &json);
    /// A stored rich text: a JSON list of inserts is read as a delta; any other non-empty text
    /// is one plain-text insert ending with a line break; the empty text gives the empty
    /// document.
    static Delta load(const QString &stored);
    /// The delta of plain text, ending with a line break.
    static Delta fromPlainText(const QString &text);

    /// Compact JSON, each insert writing "insert" before "attributes" (left out when empty).
    QByteArray toJson() const;
    /// The texts of the inserts joined, embeds left out.
    QString plainText() const;

    const QList<DeltaOp> &ops() const { return m_ops; }
    /// Appends an insert, joining it to the last one when both are text with equal attributes.
    void append(DeltaOp op);
    /// The number of characters of text, an embed counting as one.
    qsizetype length() const;
    /// The first maxChars characters with their attributes, then "…" and a line break; none
    /// when the delta is not longer. A surrogate pair is never split.
    std::optional<Delta> beginning(qsizetype maxChars) const;

    friend bool operator==(const Delta &, const Delta &) = default;

private:
    QList<DeltaOp> m_ops;
};

} // namespace pelorin::platform
