#pragma once

#include "convo/models/message.h"
#include "global/models/record_list_model.h"

namespace pelorin::convo {

/// The pinned messages of a conversation, in the server's order.
class PinnedMessageListModel : public global::RecordListModel<Message>
{
    Q_OBJECT

public:
    explicit PinnedMessageListModel(QObject *parent = nullptr);

    /// The card's time: created_at in local time as "July 10, 2024 • 4:05 PM"; empty when
    /// created_at is no readable time.
    static QString timeOf(const Message &message);
    /// The avatar's character: the sender's first ("?" for an empty name), as written.
    static QString initialOf(const Message &message);

protected:
    QVariant recordData(const Message &message, int role) const override;
};

} // namespace pelorin::convo
