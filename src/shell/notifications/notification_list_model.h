#pragma once

#include "global/models/notification_model.h"
#include "global/models/record_list_model.h"

namespace pelorin::shell {

/// The notifications of the menu, in the backend's order.
class NotificationListModel : public global::RecordListModel<global::NotificationModel>
{
    Q_OBJECT

public:
    enum Role {
        /// Actor, a blank and verb.
        TitleRole = Qt::UserRole + 1,
        TargetRole,
        UnreadRole,
        /// The glyph name for the verb.
        GlyphRole,
    };

    explicit NotificationListModel(QObject *parent = nullptr);

protected:
    QVariant recordData(const global::NotificationModel &item, int role) const override;
};

} // namespace pelorin::shell
