/*
 * Builds attachments from JSON and derives the file name from the address once, at construction.
 * An address that yields no name throws there, so no Attachment exists without having passed that
 * check.
 */
#include "attachment.h"

#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"
#include "platform/url/url.h"

#include <QUrl>

namespace pelorin::convo {

namespace {

QString fileNameOf(const QString &file)
{
    const QUrl url(file, QUrl::StrictMode);
    if (!url.isValid())
        throw platform::JsonError(QStringLiteral("Invalid file address: ") + file);
    // Split while still encoded, so an escaped slash stays inside its segment: "/files/a%2Fb.txt"
    // ends in "a%2Fb.txt" and is decoded only afterwards.
    QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    // The leading slash yields an empty first segment. Without its removal an empty path would
    // pass the check below.
    if (!segments.isEmpty() && segments.first().isEmpty())
        segments.removeFirst();
    if (segments.isEmpty())
        throw platform::JsonError(QStringLiteral("File address without a name: ") + file);
    return platform::Url::decode(segments.last());
}

} // namespace

// m_fileName reads the member m_file, not the parameter, which has been moved from by then; m_file
// must stay declared before it.
Attachment::Attachment(QString file,
                       QString fileType,
                       std::optional<QString> caption,
                       QString uploadedAt,
                       QString sender)
    : m_file(std::move(file))
    , m_fileType(std::move(fileType))
    , m_caption(std::move(caption))
    , m_fileName(fileNameOf(m_file))
    , m_uploadedAt(std::move(uploadedAt))
    , m_sender(std::move(sender))
{}

Attachment Attachment::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    // The id must be a text even though nothing keeps it.
    if (json.contains(QStringLiteral("id")))
        Reader::requiredText(json, QStringLiteral("id"));
    return Attachment(
        Reader::requiredText(json, QStringLiteral("file")),
        Reader::requiredText(json, QStringLiteral("file_type")),
        Reader::optionalText(json, QStringLiteral("caption")),
        Reader::optionalText(json, QStringLiteral("uploaded_at"), QString()),
        Reader::optionalText(json, QStringLiteral("sender"), QStringLiteral("Unknown")));
}

} // namespace pelorin::convo
