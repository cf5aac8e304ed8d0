#pragma once

#include "platform/delta/delta.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QTextCharFormat>
#include <QTextFormat>

#include <memory>

class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace pelorin::platform {

/// Converts between a delta and a text document. Every attribute travels in the document's
/// formats as it was read, unknown ones too, and is drawn where the document knows how (bold,
/// italic, underline, strike, link, code, colour, background on characters; header, list,
/// code block, quote, alignment on lines); an embed is one object character that keeps its
/// object. Nothing is read as HTML and no resource is loaded.
class DeltaDocument
{
public:
    enum Property {
        /// A character format's attributes as compact JSON text.
        CharAttributes = QTextFormat::UserProperty + 0x3d0,
        /// A block format's attributes other than header, list and alignment, as JSON text.
        BlockAttributes,
        /// The embed object of an object character, as JSON text.
        EmbedObject,
    };

    /// What read() makes of a soft line break (Shift+Enter).
    enum class SoftBreaks {
        /// A line break, ending the line.
        AsLineBreaks,
        /// U+2028 inside the line, for formats that have such a break.
        Kept,
    };

    /// Replaces the document's content with delta.
    static void write(const Delta &delta, QTextDocument *document);
    /// Replaces the document's content with delta as one step that undo takes back.
    static void replace(const Delta &delta, QTextDocument *document);

    /// replace() made a run of lines at a time, so that a long delta goes in between the frames
    /// of the thread that owns the document. The content is removed at once; each step() then
    /// inserts up to the given number of lines and tells whether all are in, the document laying
    /// out what it added. It stays one step that undo takes back, also when the replacement goes
    /// before it is done. Nothing else may change the document meanwhile.
    class Replacement
    {
    public:
        Replacement(const Delta &delta, QTextDocument *document);
        ~Replacement();
        Replacement(const Replacement &) = delete;
        Replacement &operator=(const Replacement &) = delete;

        /// About how long one turn of insertion lasts, in milliseconds: a frame's share.
        static constexpr int turnMs = 5;

        /// Inserts up to lines more lines; true once every line is in.
        bool step(qsizetype lines);
        /// Inserts runs of lines for about turnMs; true once every line is in.
        bool turn();

    private:
        struct Data;
        std::unique_ptr<Data> m_data;
    };
    /// The delta of the document: one insert per run of equal attributes, each line ending with
    /// a line break that carries the line's attributes.
    static Delta read(const QTextDocument *document,
                      SoftBreaks softBreaks = SoftBreaks::AsLineBreaks);
    /// Loads a stored rich text into the document by Delta::load's rule.
    static void load(const QString &stored, QTextDocument *document);

    /// The attributes of a run of characters.
    static QJsonObject charAttributes(const QTextCharFormat &format);
    /// The attributes of a line: its header level, list kind and alignment as the document
    /// holds them, and the rest as they were read.
    static QJsonObject blockAttributes(const QTextBlock &block);

    /// The drawn format of characters with attributes on a line with lineAttributes.
    static QTextCharFormat charFormat(const QJsonObject &attributes,
                                      const QJsonObject &lineAttributes);
    /// format with the attribute key set to value (null removes it), drawn for its line.
    static QTextCharFormat withCharAttribute(const QTextCharFormat &format,
                                             const QJsonObject &lineAttributes,
                                             const QString &key,
                                             const QJsonValue &value);
    /// Sets a character attribute over the cursor's selection (null removes it).
    static void setCharAttribute(QTextCursor cursor, const QString &key, const QJsonValue &value);
    /// Sets a line attribute ("header", "list", "align", "blockquote", "code-block"...) on every
    /// line the cursor touches (null removes it), and draws those lines again.
    static void setBlockAttribute(QTextCursor cursor, const QString &key, const QJsonValue &value);
};

} // namespace pelorin::platform
