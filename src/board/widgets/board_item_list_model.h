#pragma once

#include "global/models/record_list_model.h"

#include <QColor>
#include <QJsonObject>

namespace pelorin::board {

/// The labels or the statuses of one type as the board settings list them: each with its
/// colour and name. A colour that cannot be read shows as fallback.
class BoardItemListModel : public global::RecordListModel<QJsonObject>
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        ColorRole,
    };

    explicit BoardItemListModel(QColor fallback, QObject *parent = nullptr);

protected:
    QVariant recordData(const QJsonObject &item, int role) const override;

private:
    QColor m_fallback;
};

} // namespace pelorin::board
