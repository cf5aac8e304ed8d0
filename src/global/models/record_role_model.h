#pragma once

#include "global/models/record_list_model.h"

#include <QVariant>

namespace pelorin::global {

/// A RecordListModel whose rows answer each role from their record (and the model's own
/// settings): data() checks the index and finds the record once, so a list only says what its
/// roles show.
template <typename Record>
class RecordRoleModel : public RecordListModel<Record>
{
public:
    using RecordListModel<Record>::RecordListModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const final
    {
        if (!index.isValid() || index.row() >= this->rowCount())
            return {};
        return roleData(this->recordAt(index.row()), role);
    }

protected:
    /// What the row of record shows for role; an invalid value for a role it does not have.
    virtual QVariant roleData(const Record &record, int role) const = 0;
};

} // namespace pelorin::global
