#include "recording_list.h"

#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/desktop_actions.h"
#include "global/widgets/image_loader.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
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
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;
using Action = RecordingRowDelegate::Action;

RecordingList::RecordingList(platform::ProviderContainer &container,
                             QString meetingId,
                             QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_meetingId(std::move(meetingId))
    , m_desktop(std::make_shared<global::DesktopActions>())
    , m_model(new RecordingListModel(this))
{
    setObjectName(QStringLiteral("recordingList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 12);
    column->setSpacing(8);
    auto *title = global::makeLabel(QStringLiteral("Recordings"), this);
    title->setObjectName(QStringLiteral("sheetHeading"));
    title->setFont(Theme::font(14, QFont::DemiBold));
    column->addWidget(title);
    m_progress = new QProgressBar(this);
    m_progress->setAccessibleName(QStringLiteral("Loading recordings"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(160, 4);
    column->addWidget(m_progress, 0, Qt::AlignCenter);
    m_message = global::makeLabel(QString(), this, true);
    m_message->setObjectName(QStringLiteral("recordingsMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMinimumHeight(80);
    column->addWidget(m_message, 1);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("recordingRows"));
    m_list->setAccessibleName(QStringLiteral("Recordings"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new RecordingRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMinimumHeight(RecordingRowDelegate::rowHeight * 3);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    column->addWidget(m_list, 1);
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
    const bool failed = !value.hasValue() && value.hasError();
    m_progress->setVisible(!value.hasValue() && !failed);
    QString text;
    if (failed)
        text = QStringLiteral("Error: ") + global::shownFailureText(value.errorMessage());
    else if (value.hasValue() && value.value().isEmpty())
        text = QStringLiteral("No recordings found");
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
    m_model->setRecords(value.hasValue() ? value.value() : QList<RecordingModel>{});
    m_list->setVisible(m_model->rowCount() > 0);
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
        self->m_list->setFocus();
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
    const auto run = [this](int row, Action action) {
        if (row < 0 || row >= m_model->rowCount())
            return;
        const RecordingModel recording = m_model->recordAt(row);
        if (action == Action::Play) {
            QCoro::Task<> playing = play(recording);
            Q_UNUSED(playing);
        } else if (action == Action::Download) {
            download(recording);
        } else {
            QCoro::Task<> deletion = deleteRecording(recording);
            Q_UNUSED(deletion);
        }
    };
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int row = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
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
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint at = mouse->position().toPoint();
            const QModelIndex index = m_list->indexAt(at);
            if (index.isValid()) {
                if (const auto action =
                        RecordingRowDelegate::actionAt(m_list->visualRect(index), at)) {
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
    global::AppFrame *frame = MeetingSheet::rootFrame(context);
    if (!frame)
        co_return;
    QPointer<global::BottomSheet> sheet =
        frame->showBottomSheet(new RecordingList(container, std::move(meetingId)));
    if (sheet)
        co_await sheet->untilClosed();
}

} // namespace pelorin::meetings
