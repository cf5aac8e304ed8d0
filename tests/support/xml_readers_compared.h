#pragma once

#include "platform/workbook/xml_scanner.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>

namespace pelorin::testing {

/// What a reader made of an XML part: whether it refused it, and else its elements, their
/// attributes and the text between them, written down one per line in one form for both
/// readers (local names, attribute values as read, adjoining text joined).
struct XmlReading
{
    enum class Outcome { Read, Refused, RefusedDeclarations, RefusedTooLarge };
    Outcome outcome = Outcome::Read;
    QString events;
};

namespace xml_readers_detail {

// UTF-8 as it stands: QString::fromUtf8 would drop a byte order mark at the start of a value.
inline QString textOf(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless
                               | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(utf8);
}

class Recorder : public platform::XmlScanner::Handler
{
public:
    QString events;
    QString text;

    void onStart(QByteArrayView name,
                 const QVarLengthArray<platform::XmlScanner::Attribute, 8> &attributes) override
    {
        flush();
        events += u'<' + textOf(name);
        for (const auto &attribute : attributes)
            events += u' ' + textOf(attribute.name) + u'=' + u'"' + textOf(attribute.value) + u'"';
        events += QStringLiteral(">\n");
    }
    void onEnd(QByteArrayView name) override
    {
        flush();
        events += QStringLiteral("</") + textOf(name) + QStringLiteral(">\n");
    }
    void onText(QByteArrayView piece) override { text += textOf(piece); }
    void flush()
    {
        if (!text.isEmpty())
            events += QStringLiteral("text ") + text + u'\n';
        text.clear();
    }
};

} // namespace xml_readers_detail

/// The part as Qt's reader reads it.
inline XmlReading readWithQt(const QByteArray &bytes)
{
    XmlReading reading;
    QXmlStreamReader xml(bytes);
    QString text;
    int depth = 0;
    const auto flush = [&] {
        if (!text.isEmpty())
            reading.events += QStringLiteral("text ") + text + u'\n';
        text.clear();
    };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            flush();
            ++depth;
            reading.events += u'<' + xml.name().toString();
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                reading.events += u' ' + attribute.name().toString() + u'=' + u'"'
                                  + attribute.value().toString() + u'"';
            reading.events += QStringLiteral(">\n");
            break;
        case QXmlStreamReader::EndElement:
            flush();
            --depth;
            reading.events += QStringLiteral("</") + xml.name().toString() + QStringLiteral(">\n");
            break;
        case QXmlStreamReader::Characters:
            if (depth > 0)
                text += xml.text();
            break;
        case QXmlStreamReader::EntityReference:
            // An entity a document type declared: the scanner refuses those.
            text += u'&' + xml.name().toString() + u';';
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        reading.outcome = XmlReading::Outcome::Refused;
        reading.events.clear();
    }
    return reading;
}

/// The part as the workbook's scanner reads it, fed firstPiece bytes first (all when
/// negative) and the rest in pieces of at most pieceSize bytes.
inline XmlReading readWithScanner(QByteArrayView bytes,
                                  qsizetype pieceSize,
                                  qsizetype firstPiece = -1,
                                  qint64 maxBytesWithoutToken = 1 << 20,
                                  int maxDepth = 256)
{
    XmlReading reading;
    xml_readers_detail::Recorder recorder;
    platform::XmlScanner scanner(recorder, maxBytesWithoutToken, maxDepth);
    try {
        qsizetype at = 0;
        if (firstPiece >= 0) {
            at = std::min(firstPiece, bytes.size());
            scanner.feed(bytes.first(at));
        }
        for (; at < bytes.size(); at += pieceSize)
            scanner.feed(bytes.sliced(at, std::min(pieceSize, bytes.size() - at)));
        scanner.finish();
        recorder.flush();
        reading.events = recorder.events;
    } catch (const platform::XmlScanner::Error &error) {
        switch (error.refusal) {
        case platform::XmlScanner::Refusal::Declarations:
            reading.outcome = XmlReading::Outcome::RefusedDeclarations;
            break;
        case platform::XmlScanner::Refusal::TooLarge:
            reading.outcome = XmlReading::Outcome::RefusedTooLarge;
            break;
        case platform::XmlScanner::Refusal::Corrupted:
            reading.outcome = XmlReading::Outcome::Refused;
            break;
        }
    }
    return reading;
}

/// Whether the scanner read the part as Qt's reader does: it refuses what Qt refuses, and reads
/// the same as Qt what both read. It may refuse what Qt lets through: a document type
/// declaration, input past its bounds, and what XML forbids where Qt does not look (control
/// characters in an instruction, an attribute or instruction name that is no name).
inline bool readAlike(const XmlReading &qt, const XmlReading &scanner)
{
    if (qt.outcome != XmlReading::Outcome::Read)
        return scanner.outcome != XmlReading::Outcome::Read;
    return scanner.outcome != XmlReading::Outcome::Read || qt.events == scanner.events;
}

} // namespace pelorin::testing
