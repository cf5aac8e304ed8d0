#include "insight_row_list_model.h"

namespace pelorin::meetings {

InsightRowListModel::InsightRowListModel(QObject *parent)
    : RecordListModel<InsightRow>([](const InsightRow &row) { return row.id; }, parent)
{}

QVariant InsightRowListModel::recordData(const InsightRow &row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    case Qt::AccessibleTextRole: {
        QStringList parts{row.title};
        parts += row.lines;
        if (!row.trailing.isEmpty())
            parts.append(row.trailing);
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

} // namespace pelorin::meetings
