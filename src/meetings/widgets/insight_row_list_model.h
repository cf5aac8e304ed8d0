#pragma once

#include "global/models/record_role_model.h"
#include "meetings/widgets/insight_row.h"

namespace pelorin::meetings {

/// The rows of one insights section.
class InsightRowListModel : public global::RecordRoleModel<InsightRow>
{
    Q_OBJECT

public:
    explicit InsightRowListModel(QObject *parent = nullptr);

protected:
    QVariant roleData(const InsightRow &row, int role) const override;
};

} // namespace pelorin::meetings
