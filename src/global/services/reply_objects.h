#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

namespace pelorin::global {

/// A reply body holding a JSON list of objects, read; throws platform::JsonError when the body
/// is no list or an element is no object. Touches nothing shared, so a long list can be read on
/// a worker.
QList<QJsonObject> replyObjects(const QByteArray &body);

} // namespace pelorin::global
