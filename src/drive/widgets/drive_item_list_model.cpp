/*
 * Gives views an item's name as text and tooltip and a spoken summary for screen readers, with
 * rows keyed by item id.
 */
#include "drive/widgets/drive_item_list_model.h"

namespace pelorin::drive {

DriveItemListModel::DriveItemListModel(QObject *parent)
    : global::RecordListModel<DriveItem>([](const DriveItem &item) { return item.id; }, parent)
{
    // Lets a reloaded list report just the kept items that differ.
    setSame([](const DriveItem &a, const DriveItem &b) { return a == b; });
}

QVariant DriveItemListModel::recordData(const DriveItem &item, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return item.name;
    case Qt::AccessibleTextRole:
        // One arg() call fills all places at once, so a "%2" inside a name stays text.
        return QStringLiteral("%1, %2, %3, %4")
            .arg(item.name,
                 item.isFolder ? QStringLiteral("folder") : QStringLiteral("file"),
                 item.size,
                 DriveItem::statusText(item.syncStatus));
    default:
        return {};
    }
}

} // namespace pelorin::drive
