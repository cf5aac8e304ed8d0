/*
 * Fills a sheet list with the participants of one meeting. The base class receives the model and
 * the row delegate, the constructor takes the typed model back from the view, and each value of
 * the watched provider passes through showLoaded into that model.
 */
#include "participant_list.h"

#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/meeting_sheet.h"
#include "meetings/widgets/participant_list_model.h"
#include "meetings/widgets/participant_row_delegate.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"

#include <QListView>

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
    // The model was created without a parent; as a child of this list it is deleted with it.
    m_model->setParent(this);
    list()->setObjectName(QStringLiteral("participantRows"));
    container.watch(participantListProvider(meetingId),
                    this,
                    [this](const platform::AsyncValue<QList<ParticipantModel>> &value) {
                        showLoaded(m_model, value, QStringLiteral("No participants"));
                    });
}

QCoro::Task<>
showParticipantsModal(QWidget *context, platform::ProviderContainer &container, QString meetingId)
{
    // The meeting ID is copied into the callback but the container is only referenced, so the
    // container must outlive the sheet.
    return MeetingSheet::showOver(context, [&container, meetingId](global::AppFrame *) {
        return new ParticipantList(container, meetingId);
    });
}

} // namespace pelorin::meetings
