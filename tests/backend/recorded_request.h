#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

namespace pelorin::testing {

/// One HTTP request as the fake backend received it.
struct RecordedRequest
{
    QString method;   // upper case, as sent
    QString path;     // percent-decoded, without the query
    QString rawQuery; // as sent, still percent-encoded; may carry a token, so never log it
    QList<QPair<QString, QString>> queryItems;    // decoded, in the order sent
    QList<QPair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray body;
    QHash<QString, QString> pathParams; // filled from ":name" segments of the matched route

    /// The first header of that name, compared case-insensitively; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    /// The first decoded query value of that key; empty when absent.
    QString queryValue(const QString &key) const;
    bool hasQueryItem(const QString &key) const;
    QString pathParam(const QString &name) const { return pathParams.value(name); }
    /// The body parsed as JSON; undefined when it is empty or not JSON.
    QJsonValue json() const;
};

} // namespace pelorin::testing

Q_DECLARE_METATYPE(pelorin::testing::RecordedRequest)
