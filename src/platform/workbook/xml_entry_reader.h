#pragma once

#include "platform/workbook/zip_archive_reader.h"

#include <QByteArrayView>
#include <QString>
#include <QXmlStreamReader>

namespace pelorin::platform {

/// Deepest element nesting an office part is read at: real parts nest a few dozen deep, and
/// the stream reader keeps every open element, so a deeper one is refused before it grows.
constexpr int kMaxXmlDepth = 256;

/// Streams one archive entry through a QXmlStreamReader, handing every token to onToken as it
/// arrives. A document type declaration or an entity reference is refused (entity expansion is
/// the classic way to blow up a parser), and so is input of more than maxBytesWithoutToken
/// without a token (the reader keeps a token's whole text until its end). Failures is a type
/// whose static declarationsRefused(), corrupted() and tooLarge() give the exception to throw,
/// so that each format words them its own way; the archive's own refusals pass through.
template <typename Failures, typename Handler>
void readXmlEntry(ZipArchiveReader &zip,
                  const QString &name,
                  Handler &&onToken,
                  qint64 maxBytesWithoutToken)
{
    QXmlStreamReader xml;
    xml.setNamespaceProcessing(true);
    qint64 bytesWithoutToken = 0;
    int depth = 0;
    const auto drain = [&xml, &onToken, &bytesWithoutToken, &depth] {
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::Invalid)
                break;
            bytesWithoutToken = 0;
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
                throw Failures::declarationsRefused();
            if (token == QXmlStreamReader::StartElement && ++depth > kMaxXmlDepth)
                throw Failures::tooLarge();
            if (token == QXmlStreamReader::EndElement)
                --depth;
            onToken(xml, token);
        }
        if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            throw Failures::corrupted();
    };
    zip.read(name, [&](QByteArrayView chunk) {
        xml.addData(chunk.toByteArray());
        bytesWithoutToken += chunk.size();
        drain();
        if (bytesWithoutToken > maxBytesWithoutToken)
            throw Failures::tooLarge();
    });
    if (xml.hasError())
        throw Failures::corrupted();
}

} // namespace pelorin::platform
