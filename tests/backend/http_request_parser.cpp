/*
 * Extracts one HTTP/1.x request from the start of the bytes received so far. No progress is kept
 * between calls: after an incomplete result the caller passes the same bytes again with more
 * appended. The head is parsed first, then the body is framed by chunked encoding or by
 * Content-Length, while a WebSocket upgrade ends at its head. The consumed count is set only on
 * completion and tells where the next data begins.
 */
#include "http_request_parser.h"

namespace pelorin::testing {

namespace {

// Applies only while the blank line ending the head is still missing, so a head that never ends is
// refused instead of buffered forever.
constexpr qsizetype maxHeadSize = 64 * 1024;
const QByteArray crlf = QByteArrayLiteral("\r\n");

// Ignores case and returns the first match. An absent header and an empty one look the same to the
// caller.
QByteArray headerValue(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

HttpRequestParser::Result HttpRequestParser::parse(const QByteArray &data)
{
    Result result;
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        result.status = data.size() > maxHeadSize ? Status::Malformed : Status::Incomplete;
        return result;
    }

    // Splitting at the line feed leaves a carriage return on the lines, which trimmed() removes.
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")
        || requestLine.at(0).isEmpty() || !requestLine.at(1).startsWith('/')) {
        result.status = Status::Malformed;
        return result;
    }
    result.method = requestLine.at(0);
    result.target = requestLine.at(1);

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // Covers both a missing colon (-1) and an empty name (0).
        if (colon <= 0) {
            result.status = Status::Malformed;
            return result;
        }
        result.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    const qsizetype bodyStart = headEnd + 4;
    // Bytes after the head are left unconsumed, as they belong to the WebSocket protocol.
    if (headerValue(result.headers, "Upgrade").toLower().contains("websocket")) {
        result.isWebSocketUpgrade = true;
        result.consumed = bodyStart;
        result.status = Status::Complete;
        return result;
    }

    // Checked before Content-Length, so chunked framing wins when both are present.
    if (headerValue(result.headers, "Transfer-Encoding").toLower().contains("chunked")) {
        result.status = readChunkedBody(data, bodyStart, result);
        return result;
    }

    const QByteArray lengthText = headerValue(result.headers, "Content-Length");
    // Without a Content-Length the body is empty and the request ends with its head.
    qsizetype length = 0;
    if (!lengthText.isEmpty()) {
        bool isNumber = false;
        length = lengthText.toLongLong(&isNumber);
        if (!isNumber || length < 0) {
            result.status = Status::Malformed;
            return result;
        }
    }
    if (data.size() - bodyStart < length)
        return result;
    result.body = data.mid(bodyStart, length);
    result.consumed = bodyStart + length;
    result.status = Status::Complete;
    return result;
}

// Decodes chunks from the given offset. For "4\r\nabcd\r\n0\r\n\r\n" at offset 0, the size line
// moves the position to 3, the data and its line end to 9, the zero chunk to 12, and the empty
// trailer line to 14, which becomes the consumed count.
HttpRequestParser::Status
HttpRequestParser::readChunkedBody(const QByteArray &data, qsizetype from, Result &result)
{
    qsizetype position = from;
    while (true) {
        const qsizetype lineEnd = data.indexOf(crlf, position);
        if (lineEnd < 0)
            return Status::Incomplete;
        QByteArray sizeText = data.mid(position, lineEnd - position);
        if (const qsizetype extension = sizeText.indexOf(';'); extension >= 0)
            sizeText.truncate(extension);
        bool isNumber = false;
        // Chunk sizes are hexadecimal: "1a" means 26 bytes.
        const qsizetype size = sizeText.trimmed().toLongLong(&isNumber, 16);
        if (!isNumber || size < 0)
            return Status::Malformed;
        position = lineEnd + 2;
        if (size == 0)
            break;
        // Waits for the whole chunk and its two-byte line end.
        if (data.size() < position + size + 2)
            return Status::Incomplete;
        result.body.append(data.mid(position, size));
        position += size + 2;
    }
    // Trailer lines up to an empty one.
    while (true) {
        const qsizetype lineEnd = data.indexOf(crlf, position);
        if (lineEnd < 0)
            return Status::Incomplete;
        // A line end right at the position means an empty line; without trailers that is the first
        // one.
        const bool isLast = lineEnd == position;
        position = lineEnd + 2;
        if (isLast)
            break;
    }
    result.consumed = position;
    return Status::Complete;
}

} // namespace pelorin::testing
