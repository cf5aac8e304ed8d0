#pragma once

#include "convo/models/attachments_page.h"
#include "convo/services/paged_notifier.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace pelorin::convo {

/// The file list of one channel, in pages of 15 files. Made by attachmentsProvider, which loads
/// the first page at once.
class AttachmentsNotifier : public PagedNotifier<AttachmentsPage>
{
    Q_OBJECT

public:
    /// Starts loading the first page.
    AttachmentsNotifier(platform::Ref ref, QString channelId);

    QString channelId() const { return m_channelId; }

protected:
    QCoro::Task<platform::PaginatedResponse<Attachment>>
    fetchPage(std::optional<QString> url) override;

private:
    QString m_channelId;
};

} // namespace pelorin::convo
