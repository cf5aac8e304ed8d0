#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace pelorin::global {

/// Request headers in the order they are sent.
using HttpHeaders = QList<std::pair<QString, QString>>;

/// A reply that arrived: status code and body, whatever the status.
struct HttpReply
{
    int statusCode = 0;
    QByteArray body;

    /// The body read as UTF-8 text.
    QString text() const { return QString::fromUtf8(body); }
};

/// A form field or file of a multipart request.
struct MultipartPart
{
    QString name;
    QByteArray data;
    /// Set for a file part.
    QString fileName;
    QByteArray contentType;
};

} // namespace pelorin::global
