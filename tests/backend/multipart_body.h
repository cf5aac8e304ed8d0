#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace pelorin::testing {

/// The parts of a multipart/form-data body as the fake backend received it.
class MultipartBody
{
public:
    struct Part
    {
        QString name;
        /// Empty for a text field.
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };

    /// The parts of body under the boundary of contentType; none when the content type is not
    /// multipart/form-data with a boundary or the body does not follow it.
    static std::optional<MultipartBody> parse(const QByteArray &contentType,
                                              const QByteArray &body);

    const QList<Part> &parts() const { return m_parts; }
    /// The first text field of that name, or the empty text.
    QString field(const QString &name) const;
    /// Every file part of that name, in order.
    QList<Part> files(const QString &name) const;

private:
    QList<Part> m_parts;
};

} // namespace pelorin::testing
