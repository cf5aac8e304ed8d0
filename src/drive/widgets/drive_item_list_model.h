#pragma once

#include "drive/models/drive_item.h"
#include "global/models/record_list_model.h"

namespace pelorin::drive {

/// The items of the drive's current section, for its grid and list.
class DriveItemListModel : public global::RecordListModel<DriveItem>
{
    Q_OBJECT

public:
    explicit DriveItemListModel(QObject *parent = nullptr);

protected:
    QVariant recordData(const DriveItem &item, int role) const override;
};

} // namespace pelorin::drive
