#include "participant_list.h"

#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/meeting_sheet.h"
#include "meetings/widgets/participant_list_model.h"
#include "meetings/widgets/participant_row_delegate.h"
#include "platform/state/provider_container.h"

#include <QListView>
#include <QPointer>

namespace pelorin::meetings {

ParticipantList::ParticipantList(platform::ProviderContainer &container,
                                 QString meetingId,
                                 QWidget *parent)
    : MeetingSheetList(QStringLiteral("Participants"),
                       new ParticipantListModel,
                       new ParticipantRowDelegate,
                       ParticipantRowDelegate::rowHeight,
                       parent)
    , m_model(qobject_cast<ParticipantListModel *>(list()->model()))
{
    setObjectName(QStringLiteral("participantList"));
    m_model->setParent(this);
    list()->setObjectName(QStringLiteral("participantRows"));
    container.watch(
        participantListProvider(meetingId),
        this,
        [this](const platform::AsyncValue<QList<ParticipantModel>> &value) { render(value); });
}

void ParticipantList::render(const platform::AsyncValue<QList<ParticipantModel>> &value)
{
    const bool failed = !value.hasValue() && value.hasError();
    QString text;
    if (failed)
        text = QStringLiteral("Error: ") + global::shownFailureText(value.errorMessage());
    else if (value.hasValue() && value.value().isEmpty())
        text = QStringLiteral("No participants");
    m_model->setRecords(value.hasValue() ? value.value() : QList<ParticipantModel>{});
    showState(!value.hasValue() && !failed, text);
}

QCoro::Task<>
showParticipantsModal(QWidget *context, platform::ProviderContainer &container, QString meetingId)
{
    global::AppFrame *frame = MeetingSheet::rootFrame(context);
    if (!frame)
        co_return;
    QPointer<global::BottomSheet> sheet =
        frame->showBottomSheet(new ParticipantList(container, std::move(meetingId)));
    if (sheet)
        co_await sheet->untilClosed();
}

} // namespace pelorin::meetings
