#pragma once

#include "meetings/models/recording_model.h"
#include "meetings/widgets/meeting_sheet_list.h"
#include "platform/state/async_value.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>

namespace pelorin::global {
class DesktopActions;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class RecordingListModel;

/// A meeting's recordings as the recordings sheet shows them: the title "Recordings" over the
/// rows, a progress indicator while they load, "Error: " and the failure, or "No recordings
/// found". A row plays, downloads (opens the address outside) or deletes its recording; from
/// the keyboard Enter plays, Ctrl+S downloads, Delete deletes.
class RecordingList : public MeetingSheetList
{
    Q_OBJECT

public:
    RecordingList(platform::ProviderContainer &container,
                  QString meetingId,
                  QWidget *parent = nullptr);

    RecordingListModel *recordings() const { return m_model; }

    void setDesktopActions(std::shared_ptr<global::DesktopActions> actions);

    /// Opens the player; once it closes after deleting, reloads the list.
    QCoro::Task<> play(RecordingModel recording);
    /// Opens the address outside the program, when it is an absolute web address.
    void download(const RecordingModel &recording);
    /// Asks, deletes, reloads and says "Recording deleted".
    QCoro::Task<> deleteRecording(RecordingModel recording);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render(const platform::AsyncValue<QList<RecordingModel>> &value);
    void loadThumbnails();

    platform::ProviderContainer &m_container;
    QString m_meetingId;
    std::shared_ptr<global::DesktopActions> m_desktop;
    RecordingListModel *m_model = nullptr;
};

/// Opens the recordings of a meeting in a bottom sheet over context's window and returns once
/// it closes. Each opening loads the list again.
QCoro::Task<>
showRecordingModal(QWidget *context, platform::ProviderContainer &container, QString meetingId);

/// The question asked before a recording goes: "Delete", the title in double quotation marks,
/// "?", and "This action cannot be undone."; true only for "Delete".
QCoro::Task<bool> confirmRecordingDeletion(QWidget *parent, QString title);

} // namespace pelorin::meetings
