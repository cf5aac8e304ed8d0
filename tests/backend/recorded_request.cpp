/*
 * Answers lookups on a received request by scanning its lists in the order sent, so the first of
 * several equal names wins. Header names ignore case, while query keys must match exactly.
 */
#include "recorded_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pelorin::testing {

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Tells a header sent with an empty value from one that is absent, which header() alone cannot.
bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString RecordedRequest::queryValue(const QString &key) const
{
    for (const auto &[itemKey, value] : queryItems) {
        if (itemKey == key)
            return value;
    }
    return {};
}

bool RecordedRequest::hasQueryItem(const QString &key) const
{
    for (const auto &item : queryItems) {
        if (item.first == key)
            return true;
    }
    return false;
}

QJsonValue RecordedRequest::json() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Undefined keeps a failed parse distinct from a body holding an empty object, which comes
    // back as an object.
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace pelorin::testing
