#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>

#include <optional>

namespace pelorin::platform {

/// The array or object of a JSON text (nesting up to 1024 levels), or nothing when the text is
/// not one: what QJsonDocument's reader gives, in time linear in the text. Qt 6.4's reader slows
/// down more than linearly on a long string: one of 1 MB with line breaks in it took it 30 to
/// 98 ms where this reader took 1 to 6 ms. On ordinary deltas (many short strings) Qt's reader
/// is about twice as quick: 10,000 formatted paragraphs (0.9 MB) 18 ms against 44 ms.
std::optional<QJsonValue> parseJson(QByteArrayView json);

/// The same by whichever reader is quicker for the text: parseJson when it holds a string of
/// 4 KiB or more (where Qt's reader slows down), Qt's otherwise.
std::optional<QJsonValue> readJsonDocument(const QByteArray &json);

} // namespace pelorin::platform
