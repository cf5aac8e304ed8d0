#pragma once

#include "convo/models/messages_page.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace pelorin::convo {

/// The message state of one channel: loading, a page of messages, or the error of the first
/// page. Made by messagesProvider, which starts the first load at once.
class MessagesNotifier : public platform::Notifier<platform::AsyncValue<MessagesPage>>
{
    Q_OBJECT

public:
    /// Starts loadInitial; the state is loading until it ends.
    MessagesNotifier(platform::Ref ref, QString channelId);

    QString channelId() const { return m_channelId; }

    /// Sets loading, then the newest page of 50 messages as data (more pages exactly when the
    /// reply names a next page) or the failure as error. Never throws; ends when the state is
    /// set. Two calls may run side by side: the later reply wins.
    QCoro::Task<void> loadInitial();

private:
    QString m_channelId;
};

} // namespace pelorin::convo
