#pragma once

#include "doc/models/cloud_document.h"
#include "global/models/record_list_model.h"

namespace pelorin::doc {

/// The documents home's entries in the order shown, for its grid, table and details views.
class DocumentListModel : public global::RecordListModel<CloudDocument>
{
    Q_OBJECT

public:
    explicit DocumentListModel(QObject *parent = nullptr);

protected:
    QVariant recordData(const CloudDocument &document, int role) const override;
};

} // namespace pelorin::doc
