/*
 * Splits a multipart/form-data body into its parts and lets callers look them up by name. parse()
 * takes the boundary from the content type, then walks the body from one delimiter to the next,
 * reading the header lines of each part and copying its data. A break in that structure discards
 * the parts already read. The lookups scan the stored parts and tell a file from a text field by
 * its non-empty file name.
 */
#include "tests/backend/multipart_body.h"

namespace pelorin::testing {

namespace {

/// The value of a parameter such as name="x" in a Content-Disposition line.
QString parameter(const QByteArray &line, const QByteArray &key)
{
    const QByteArray marker = key + "=\"";
    const qsizetype start = line.indexOf(marker);
    if (start < 0)
        return {};
    const qsizetype valueStart = start + marker.size();
    const qsizetype end = line.indexOf('"', valueStart);
    if (end < 0)
        return {};
    return QString::fromUtf8(line.mid(valueStart, end - valueStart));
}

} // namespace

std::optional<MultipartBody> MultipartBody::parse(const QByteArray &contentType,
                                                  const QByteArray &body)
{
    if (!contentType.toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return std::nullopt;
    QByteArray boundary = contentType.mid(at + 9).trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2)
        boundary = boundary.mid(1, boundary.size() - 2);
    // In the body the boundary has two extra dashes in front: boundary=abc gives the delimiter
    // "--abc".
    const QByteArray delimiter = "--" + boundary;

    MultipartBody result;
    qsizetype position = body.indexOf(delimiter);
    if (position < 0)
        return std::nullopt;
    while (true) {
        // Each round starts with position on the first dash of a delimiter.
        position += delimiter.size();
        // Two dashes right after the delimiter mark the end of the body, the only way to succeed.
        if (body.mid(position, 2) == "--")
            return result;
        if (body.mid(position, 2) != "\r\n")
            return std::nullopt;
        position += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", position);
        if (headEnd < 0)
            return std::nullopt;
        Part part;
        for (const QByteArray &line : body.mid(position, headEnd - position).split('\n')) {
            // Splitting at "\n" leaves a "\r" on the line, which trimming removes.
            const QByteArray trimmed = line.trimmed();
            const QByteArray lower = trimmed.toLower();
            if (lower.startsWith("content-disposition:")) {
                part.name = parameter(trimmed, "name");
                part.fileName = parameter(trimmed, "filename");
            } else if (lower.startsWith("content-type:")) {
                part.contentType = trimmed.mid(13).trimmed();
            }
        }
        const qsizetype dataStart = headEnd + 4;
        // The line break before a delimiter belongs to the delimiter, so it is kept out of the
        // data.
        const qsizetype next = body.indexOf("\r\n" + delimiter, dataStart);
        if (next < 0)
            return std::nullopt;
        part.data = body.mid(dataStart, next - dataStart);
        result.m_parts.append(part);
        position = next + 2;
    }
}

QString MultipartBody::field(const QString &name) const
{
    for (const Part &part : m_parts) {
        if (part.name == name && part.fileName.isEmpty())
            return QString::fromUtf8(part.data);
    }
    return {};
}

QList<MultipartBody::Part> MultipartBody::files(const QString &name) const
{
    QList<Part> found;
    for (const Part &part : m_parts) {
        if (part.name == name && !part.fileName.isEmpty())
            found.append(part);
    }
    return found;
}

} // namespace pelorin::testing
