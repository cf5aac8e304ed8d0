#pragma once

#include "convo/models/attachments_page.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace pelorin::convo {

/// The file list of one channel: loading, the loaded pages of 15 files, or the error of the
/// first page. Made by attachmentsProvider, which loads the first page at once.
class AttachmentsNotifier : public platform::Notifier<platform::AsyncValue<AttachmentsPage>>
{
    Q_OBJECT

public:
    /// Starts loading the first page.
    AttachmentsNotifier(platform::Ref ref, QString channelId);

    QString channelId() const { return m_channelId; }

    /// Fetches the next page and appends the files; on failure only clears the loading-more
    /// flag. Does nothing unless data with more pages and no fetch running. Never throws.
    QCoro::Task<void> loadMore();

private:
    QCoro::Task<void> loadFirst();

    QString m_channelId;
};

} // namespace pelorin::convo
