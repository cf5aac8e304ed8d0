/*
 * Shows the recordings of one meeting as rows and carries out what the user asks of a row. The
 * meeting's provider feeds render, which fills the model and then asks for thumbnails; keys and
 * clicks reach eventFilter, which turns them into play, download or deleteRecording. A deletion,
 * here or in the player, does not touch the model: it invalidates the provider, and the new value
 * comes back through render. The coroutines outlive the event that started them, so on the way
 * back from a wait they check that the list still exists.
 */
#include "recording_list.h"

#include "global/utils/app_exception.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/desktop_actions.h"
#include "global/widgets/image_loader.h"
#include "meetings/screens/recording_player_screen.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/services/meeting_service.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/meeting_page_rules.h"
#include "meetings/widgets/meeting_sheet.h"
#include "meetings/widgets/recording_list_model.h"
#include "meetings/widgets/recording_row_delegate.h"
#include "platform/state/provider_container.h"

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>

namespace pelorin::meetings {

using Action = RecordingRowDelegate::Action;

// The model is created inside the call to the base class, so m_model is fetched back from the
// view. The cast needs the view to hold that very model: with a proxy in between it would give
// null.
RecordingList::RecordingList(platform::ProviderContainer &container,
                             QString meetingId,
                             QWidget *parent)
    : MeetingSheetList(QStringLiteral("Recordings"),
                       new RecordingListModel,
                       new RecordingRowDelegate,
                       RecordingRowDelegate::rowHeight,
                       parent)
    , m_container(container)
    , m_meetingId(std::move(meetingId))
    , m_desktop(std::make_shared<global::DesktopActions>())
    , m_model(qobject_cast<RecordingListModel *>(list()->model()))
{
    setObjectName(QStringLiteral("recordingList"));
    m_model->setParent(this);
    list()->setObjectName(QStringLiteral("recordingRows"));
    // Key presses go to the list view but mouse events go to its viewport, so the filter sits on
    // both.
    list()->installEventFilter(this);
    list()->viewport()->installEventFilter(this);
    // Comes last because render works on m_model, which has to be set by then.
    container.watch(
        recordingListProvider(m_meetingId),
        this,
        [this](const platform::AsyncValue<QList<RecordingModel>> &value) { render(value); });
}

void RecordingList::setDesktopActions(std::shared_ptr<global::DesktopActions> actions)
{
    m_desktop = std::move(actions);
}

void RecordingList::render(const platform::AsyncValue<QList<RecordingModel>> &value)
{
    showLoaded(m_model, value, QStringLiteral("No recordings found"));
    loadThumbnails();
}

void RecordingList::loadThumbnails()
{
    for (const RecordingModel &recording : m_model->records()) {
        if (!recording.thumbnailUrl)
            continue;
        const QUrl url(*recording.thumbnailUrl);
        if (!global::ImageLoader::isAllowed(url))
            continue;
        // The image is matched by id, not by row: a reload while it is on its way may move or
        // remove the row.
        const QString id = recording.id;
        QPointer<RecordingListModel> model = m_model;
        global::ImageLoader::shared()->load(url, m_model, [model, id](const QImage &image) {
            if (model)
                model->setThumbnail(id, image);
        });
    }
}

void RecordingList::download(const RecordingModel &recording)
{
    // Only an absolute web address leaves the program.
    const QUrl url(recording.url);
    if (MeetingPageRules::isMeetingAddress(url))
        m_desktop->openExternally(url);
}

// Takes the recording by value, as the coroutine keeps running after the caller's copy is gone. It
// waits until the player closes and reloads the list only when the player reports a deletion;
// merely watching leaves the rows as they are.
QCoro::Task<> RecordingList::play(RecordingModel recording)
{
    QPointer<RecordingList> self(this);
    platform::ProviderContainer &container = m_container;
    const QString meetingId = m_meetingId;
    try {
        const bool deleted =
            co_await RecordingPlayerScreen::show(this,
                                                 container,
                                                 recording.id,
                                                 recording.url,
                                                 RecordingListModel::displayTitle(recording),
                                                 m_desktop);
        if (!self)
            co_return;
        // The keyboard comes back to the sheet, so that Escape closes it next.
        self->list()->setFocus();
        if (deleted)
            container.invalidate(recordingListProvider(meetingId));
    } catch (...) {
        MeetingDialog::showMessage(self, global::currentShownFailureText());
    }
}

QCoro::Task<bool> confirmRecordingDeletion(QWidget *parent, QString title)
{
    return global::ConfirmDialog::ask(parent,
                                      QStringLiteral("Delete \"") + title + QStringLiteral("\"?"),
                                      QStringLiteral("This action cannot be undone."));
}

// Waits twice, for the answer and then for the service, and the sheet may close during either. The
// provider is invalidated only after the service has succeeded; a failure goes straight to the
// message and the row stays.
QCoro::Task<> RecordingList::deleteRecording(RecordingModel recording)
{
    QPointer<RecordingList> self(this);
    platform::ProviderContainer &container = m_container;
    const QString meetingId = m_meetingId;
    try {
        const bool confirmed =
            co_await confirmRecordingDeletion(this, RecordingListModel::displayTitle(recording));
        if (!confirmed || !self)
            co_return;
        // Holding the shared pointer in the coroutine keeps the service alive until the request
        // ends.
        const std::shared_ptr<MeetingService> service = container.read(meetingServiceProvider);
        co_await service->deleteRecording(recording.id);
        if (!self)
            co_return;
        container.invalidate(recordingListProvider(meetingId));
        MeetingDialog::showMessage(self, QStringLiteral("Recording deleted"));
    } catch (...) {
        MeetingDialog::showMessage(
            self, QStringLiteral("Delete failed: ") + global::currentShownFailureText());
    }
}

bool RecordingList::eventFilter(QObject *watched, QEvent *event)
{
    // Hands over the record and not the row number, so a reload while a dialog is open cannot make
    // the coroutine act on another recording. The last branch takes whatever is neither Play nor
    // Download.
    const auto run = [this](int row, Action action) {
        if (row < 0 || row >= m_model->rowCount())
            return;
        const RecordingModel recording = m_model->recordAt(row);
        if (action == Action::Play) {
            // The task starts at once and goes on by itself after this handle is dropped; failures
            // are handled inside it.
            QCoro::Task<> playing = play(recording);
            Q_UNUSED(playing);
        } else if (action == Action::Download) {
            download(recording);
        } else {
            QCoro::Task<> deletion = deleteRecording(recording);
            Q_UNUSED(deletion);
        }
    };
    if (watched == list() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Without a current row this is -1, and the key goes on to the view's own handling.
        const int row = list()->currentIndex().isValid() ? list()->currentIndex().row() : -1;
        if (row >= 0) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                run(row, Action::Play);
                return true;
            }
            if (key->matches(QKeySequence::Save)) {
                run(row, Action::Download);
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                run(row, Action::Delete);
                return true;
            }
        }
    }
    if (watched == list()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint at = mouse->position().toPoint();
            const QModelIndex index = list()->indexAt(at);
            if (index.isValid()) {
                // The row rectangle and the click are both in viewport coordinates, so they
                // compare directly. A click that hits no action is not consumed and still reaches
                // the view.
                if (const auto action =
                        RecordingRowDelegate::actionAt(list()->visualRect(index), at)) {
                    run(index.row(), *action);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<>
showRecordingModal(QWidget *context, platform::ProviderContainer &container, QString meetingId)
{
    // The list keeps a reference to the container, which must therefore outlive the sheet.
    return MeetingSheet::showOver(context, [&container, meetingId](global::AppFrame *) {
        return new RecordingList(container, meetingId);
    });
}

} // namespace pelorin::meetings
