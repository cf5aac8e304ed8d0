#pragma once

#include "global/models/record_list_model.h"
#include "meetings/widgets/insight_row.h"

namespace pelorin::meetings {

/// The rows of one insights section.
class InsightRowListModel : public global::RecordListModel<InsightRow>
{
    Q_OBJECT

public:
    explicit InsightRowListModel(QObject *parent = nullptr);

protected:
    QVariant recordData(const InsightRow &row, int role) const override;
};

} // namespace pelorin::meetings
