#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QStringList>

namespace pelorin::platform {

/// Top-level entries of a JSON object in the order the text gives them.
using JsonEntries = QList<QPair<QString, QJsonValue>>;
/// Top-level entries of a JSON object in the order the text gives them, each value as its own
/// JSON text (so that nested objects keep their order too).
using RawJsonEntries = QList<QPair<QString, QByteArray>>;

/// The value of any JSON text, a bare string or number included; throws JsonError when the
/// text is not JSON.
QJsonValue readValue(const QByteArray &json);
/// The object of a JSON text; throws JsonError when the text is not JSON or not an object.
QJsonObject readObject(const QByteArray &json);
/// The array of a JSON text; throws JsonError when the text is not JSON or not an array.
QJsonArray readArray(const QByteArray &json);
/// The top-level entries of a JSON object text in document order; a repeated key keeps its
/// first place and its last value. Nested objects come back as QJsonObject (sorted). Throws
/// JsonError when the text is not JSON or not an object.
JsonEntries readOrderedEntries(const QByteArray &json);
/// The top-level entries of a JSON object text in document order, each value cut out of the
/// text as it stands (blanks trimmed); a repeated key keeps its first place and its last value.
/// Throws as readOrderedEntries.
RawJsonEntries readRawEntries(const QByteArray &json);
/// The elements of a JSON list text in order, each cut out of the text as it stands (blanks
/// trimmed), so that objects inside keep the order of their keys. Throws JsonError when the text
/// is not JSON or not a list.
QList<QByteArray> readRawElements(const QByteArray &json);
/// The top-level keys of a JSON object text in document order; throws as readOrderedEntries.
QStringList orderedKeys(const QByteArray &json);

} // namespace pelorin::platform
