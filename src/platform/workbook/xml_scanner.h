#pragma once

#include "platform/workbook/xml_namespace_scope.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::platform {

/// Whether bytes are the literal: its length is known when compiled, so this is a length check
/// and a memcmp, where QByteArrayView's operator== measures the literal at every call.
template <size_t N>
bool isLiteral(QByteArrayView bytes, const char (&literal)[N])
{
    return bytes.size() == qsizetype(N - 1) && std::memcmp(bytes.data(), literal, N - 1) == 0;
}

/// Whether the bytes hold c: QByteArrayView::contains goes through a general search, which costs
/// more than the few bytes of a name or a cell's text.
inline bool holdsByte(QByteArrayView bytes, char c)
{
    return !bytes.isEmpty() && std::memchr(bytes.data(), c, size_t(bytes.size())) != nullptr;
}

/// Reads the XML of a large office part straight from its UTF-8 bytes, as they arrive, handing
/// each element and text to a Handler as views: no string is made for a name or a value the
/// handler does not keep. It is far quicker than QXmlStreamReader on a sheet of millions of
/// cells, and refuses what Qt's reader refuses (a differential test and fuzz target hold it to
/// that): tags must nest and match, names be names and their prefixes declared, attributes be
/// quoted and not repeated, the bytes be UTF-8 of characters XML allows, comments hold no "--"
/// and text no "]]>", text outside the root be white space; only the five predefined entities
/// and character references are read. A document
/// type declaration is refused (as Refusal::Declarations), as is input of more than
/// maxBytesWithoutToken without a token and nesting deeper than maxDepth (Refusal::TooLarge);
/// anything else malformed, or an encoding Qt cannot decode, is Refusal::Corrupted. A part in
/// another encoding (UTF-16 as the format allows, by its byte order mark, its first bytes or its
/// declaration) is decoded to UTF-8 on the way in, piece by piece. Names are
/// handed on without their prefix; prefixes are not resolved, and namespace declarations are
/// not handed on as attributes.
class XmlScanner
{
public:
    enum class Refusal { Declarations, Corrupted, TooLarge };

    /// What feed() and finish() throw.
    struct Error
    {
        Refusal refusal;
    };

    struct Attribute
    {
        /// Without its prefix.
        QByteArrayView name;
        /// With references replaced and white space normalised.
        QByteArrayView value;
    };

    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual void onStart(QByteArrayView name,
                             const QVarLengthArray<Attribute, 8> &attributes) = 0;
        virtual void onEnd(QByteArrayView name) = 0;
        /// Character data of the root, references replaced and line ends normalised; one run
        /// of text may come in several pieces.
        virtual void onText(QByteArrayView text) = 0;
    };

    XmlScanner(Handler &handler, qint64 maxBytesWithoutToken, int maxDepth);

    /// Reads the next bytes of the part.
    void feed(QByteArrayView bytes);
    /// The part has ended: refuses it when it is incomplete.
    void finish();

private:
    enum class Place { BeforeRoot, InRoot, AfterRoot };
    enum class Step { Done, NeedMore };

    // Decides from the part's first bytes whether they are decoded on the way in.
    void chooseDecoding(QByteArrayView head);
    void append(QByteArrayView bytes);
    void scan(bool atEnd);
    Step scanMarkup(qsizetype &at, bool atEnd);
    Step scanStartTag(qsizetype &at);
    Step scanEndTag(qsizetype &at);
    void handleText(QByteArrayView raw);

    Handler &m_handler;
    const qint64 m_maxBytesWithoutToken;
    const int m_maxDepth;
    Place m_place = Place::BeforeRoot;
    bool m_started = false;
    // The first bytes, held until the encoding is known.
    QByteArray m_head;
    bool m_decodingChosen = false;
    std::optional<QStringDecoder> m_decoder;
    // A high surrogate the last piece ended on, waiting for its low half.
    QString m_highSurrogate;
    QByteArray m_pending;
    // Where the pending bytes' UTF-8 check stopped.
    qsizetype m_validated = 0;
    // Nothing but a byte order mark read yet: the only place for the XML declaration.
    bool m_atDocumentStart = true;
    XmlNamespaceScope m_namespaces;
    // The start tag's attributes with their prefixes and the namespace declarations, as read.
    QVarLengthArray<XmlNamespaceScope::Attribute, 8> m_rawAttributes;
    // The open elements' qualified names, one after another.
    std::string m_openNames;
    std::vector<qsizetype> m_openStarts;
    QVarLengthArray<Attribute, 8> m_attributes;
    std::string m_decoded;
    std::vector<std::pair<qsizetype, qsizetype>> m_decodedSpans;
};

} // namespace pelorin::platform
