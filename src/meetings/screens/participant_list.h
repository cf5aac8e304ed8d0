#pragma once

#include "meetings/models/participant_model.h"
#include "platform/state/async_value.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class QLabel;
class QListView;
class QProgressBar;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class ParticipantListModel;

/// Who took part in a meeting, as the participants sheet shows it: the title "Participants"
/// over the list, a progress indicator while it loads, "Error: " and the failure, or
/// "No participants".
class ParticipantList : public QWidget
{
    Q_OBJECT

public:
    ParticipantList(platform::ProviderContainer &container,
                    QString meetingId,
                    QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    ParticipantListModel *participants() const { return m_model; }
    QLabel *messageLabel() const { return m_message; }
    QProgressBar *progress() const { return m_progress; }

private:
    void render(const platform::AsyncValue<QList<ParticipantModel>> &value);

    ParticipantListModel *m_model = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_message = nullptr;
    QProgressBar *m_progress = nullptr;
};

/// Opens the participants of a meeting in a bottom sheet over context's window and returns
/// once it closes. Each opening loads the list again.
QCoro::Task<>
showParticipantsModal(QWidget *context, platform::ProviderContainer &container, QString meetingId);

} // namespace pelorin::meetings
