/*
 * Turns JSON objects into list rows, answering the view's roles straight from each object's id,
 * name and color fields. The base class holds the records; this class gives it the function that
 * yields a record's key and the test for equal records.
 */
#include "board_item_list_model.h"

#include "board/models/board_color.h"
#include "platform/json/json_text.h"

namespace pelorin::board {

BoardItemListModel::BoardItemListModel(QColor fallback, QObject *parent)
    : RecordListModel(
        [](const QJsonObject &item) {
            return platform::textOfValue(item.value(QStringLiteral("id")));
        },
        parent)
    , m_fallback(fallback)
{
    // Compares whole objects, so a new name or colour under an unchanged id counts as a
    // difference.
    setSame([](const QJsonObject &a, const QJsonObject &b) { return a == b; });
}

QVariant BoardItemListModel::recordData(const QJsonObject &item, int role) const
{
    switch (role) {
    case IdRole:
        return platform::textOfValue(item.value(QStringLiteral("id")));
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case NameRole:
        return item.value(QStringLiteral("name")).toString();
    case ColorRole:
        // A color that is not a string reaches boardColor as an empty text.
        return boardColor(item.value(QStringLiteral("color")).toString(), m_fallback);
    default:
        return {};
    }
}

} // namespace pelorin::board
