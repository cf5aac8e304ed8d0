#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// One file of a message or of a channel's file list.
class Attachment
{
public:
    Attachment(QString file,
               QString fileType,
               std::optional<QString> caption,
               QString uploadedAt,
               QString sender);

    /// Reads an attachment object. Throws platform::JsonError on a missing or mistyped field, a
    /// file address that does not parse or a path without a segment.
    static Attachment fromJson(const QJsonObject &json);

    /// The file's address.
    QString file() const { return m_file; }
    QString fileType() const { return m_fileType; }
    std::optional<QString> caption() const { return m_caption; }
    /// The last path segment of the address, percent-decoded.
    QString fileName() const { return m_fileName; }
    QString uploadedAt() const { return m_uploadedAt; }
    QString sender() const { return m_sender; }

private:
    QString m_file;
    QString m_fileType;
    std::optional<QString> m_caption;
    QString m_fileName;
    QString m_uploadedAt;
    QString m_sender;
};

} // namespace pelorin::convo
