/*
 * Plays one recording in a dialog, with a player made by a plugin. The constructor builds the
 * widgets and starts the playback; from then on the plugin's events drive the screen, from the
 * progress bar to the video in becomeReady, or to a message in showFailure, which is final.
 * Progress bar, video area and message replace one another in the same column. The static show
 * puts the screen in a dialog, waits for it to close and answers whether the recording was
 * deleted, which is how the caller learns that its list is out of date.
 */
#include "recording_player_screen.h"

#include "global/utils/app_exception.h"
#include "global/widgets/desktop_actions.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "meetings/screens/recording_list.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/services/meeting_service.h"
#include "meetings/widgets/load_state_parts.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/meeting_page_rules.h"
#include "meetings/widgets/recording_player_loader.h"
#include "meetings/widgets/recording_player_plugin.h"
#include "meetings/widgets/scrub_bar.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;

namespace {

// The button shows an icon and no text, so the tip also serves as its accessible name.
QToolButton *iconButton(const QString &name,
                        const QString &icon,
                        const QString &tip,
                        const QColor &ink,
                        QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(tip);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setIcon(global::IconFont::icon(icon, ink));
    button->setIconSize(QSize(24, 24));
    return button;
}

} // namespace

// A null desktop is replaced by a default one, so download can use m_desktop without a check.
RecordingPlayerScreen::RecordingPlayerScreen(platform::ProviderContainer &container,
                                             QString recordingId,
                                             QString url,
                                             QString title,
                                             std::shared_ptr<global::DesktopActions> desktop,
                                             QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_recordingId(std::move(recordingId))
    , m_url(std::move(url))
    , m_title(std::move(title))
    , m_desktop(desktop ? std::move(desktop) : std::make_shared<global::DesktopActions>())
{
    setObjectName(QStringLiteral("recordingPlayer"));
    setAccessibleName(m_title);
    const auto &colors = Theme::colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_progress = makeLoadingBar(QStringLiteral("Loading recording"), this);
    column->addWidget(m_progress, 1, Qt::AlignCenter);
    m_message = makeStateMessage(QStringLiteral("playerMessage"), this);
    m_message->hide();
    column->addWidget(m_message, 1);

    // The filter on the area serves two ends: its resizes place the layers again, and a tap on it
    // toggles the band.
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("playerArea"));
    m_area->setAccessibleName(QStringLiteral("Video"));
    m_area->installEventFilter(this);
    m_area->hide();
    column->addWidget(m_area, 1);

    // The band and the scrub bar are children of the area but in no layout, because they lie over
    // the video; layoutLayers places them by hand.
    m_band = new QWidget(m_area);
    m_band->setObjectName(QStringLiteral("playerControls"));
    // A plain child widget does not paint its palette's window colour unless this is set. The
    // alpha of 140 out of 255 makes the black about 55 percent opaque, so the video shows through.
    m_band->setAutoFillBackground(true);
    QPalette band = m_band->palette();
    band.setColor(QPalette::Window, QColor(0, 0, 0, 140));
    m_band->setPalette(band);
    // The kit draws the band's buttons for a dark ground: a pointer over them keeps the icon.
    m_band->setProperty("darkSurface", true);
    auto *bandRow = new QHBoxLayout(m_band);
    bandRow->setContentsMargins(8, 8, 8, 8);
    m_playPause = iconButton(QStringLiteral("playPause"),
                             QStringLiteral("play"),
                             QStringLiteral("Play"),
                             Qt::white,
                             m_band);
    m_fullscreen = iconButton(QStringLiteral("fullscreen"),
                              QStringLiteral("fullscreen"),
                              QStringLiteral("Fullscreen"),
                              Qt::white,
                              m_band);
    bandRow->addWidget(m_playPause);
    bandRow->addWidget(m_fullscreen);
    m_scrub = new ScrubBar(m_area);

    // This button and the next are in no layout of the screen; show moves them to the dialog's
    // header.
    m_download = iconButton(QStringLiteral("playerDownload"),
                            QStringLiteral("download"),
                            QStringLiteral("Download"),
                            colors.onSurfaceVariant,
                            this);
    m_delete = iconButton(QStringLiteral("playerDelete"),
                          QStringLiteral("delete"),
                          QStringLiteral("Delete"),
                          colors.error,
                          this);

    connect(m_playPause, &QToolButton::clicked, this, &RecordingPlayerScreen::togglePlay);
    // The fullscreen button is there but does nothing.
    connect(m_download, &QToolButton::clicked, this, &RecordingPlayerScreen::download);
    connect(m_delete, &QToolButton::clicked, this, [this] {
        QCoro::Task<> deletion = deleteRecording();
        Q_UNUSED(deletion);
    });
    // Without a playback, as after a refused address, the bar's request is dropped.
    connect(m_scrub, &ScrubBar::seekRequested, this, [this](qint64 position) {
        if (m_playback)
            m_playback->seek(position);
    });
    // Has to come last: it can call showFailure straight away, which already uses the progress
    // bar, the message and the area.
    startPlayback();
}

// Defined here and not in the header, where RecordingPlayback is only declared: the unique pointer
// needs the full type to delete it.
RecordingPlayerScreen::~RecordingPlayerScreen()
{
    // Released first: nothing it reports afterwards reaches this screen.
    m_playback.reset();
}

// Creates the playback, or ends in showFailure when the address or the plugin is unusable. In
// those cases m_playback stays null, which is why the other methods test it before use.
void RecordingPlayerScreen::startPlayback()
{
    const QUrl url(m_url);
    // Only an absolute web address is played (never a local file or an address carrying the
    // data itself); any other is said to be unplayable rather than loading for ever.
    if (!MeetingPageRules::isMeetingAddress(url)) {
        showFailure(QStringLiteral("The recording has no web address."));
        return;
    }
    QString error;
    RecordingPlayerPlugin *plugin = RecordingPlayerLoader::plugin(&error);
    if (!plugin) {
        showFailure(error);
        return;
    }
    // The callbacks belong to the plugin's player and may be called late, so each goes through a
    // guarded pointer and does nothing once the screen is gone.
    QPointer<RecordingPlayerScreen> self(this);
    RecordingPlayback::Events events;
    events.ready = [self] {
        if (self)
            self->becomeReady();
    };
    events.failed = [self](const QString &reason) {
        if (self)
            self->showFailure(reason);
    };
    events.firstFrame = [self] {
        if (self)
            Q_EMIT self->firstFrameShown();
    };
    // The flag passed in is ignored: refreshPlayIcon asks the playback itself, so the icon has a
    // single source.
    events.playingChanged = [self](bool) {
        if (self)
            self->refreshPlayIcon();
    };
    events.progress = [self](qint64 position, qint64 duration, qint64 buffered) {
        if (self)
            self->m_scrub->setProgress(position, duration, buffered);
    };
    m_playback = plugin->createPlayback(m_area, url, std::move(events));
    // A playback may have no widget of its own. If it has one, the widget covers part of the area
    // and receives the taps there, so it needs the filter too; lowering it keeps the band and the
    // scrub bar on top.
    if (QWidget *video = m_playback->videoWidget()) {
        video->setParent(m_area);
        video->setObjectName(QStringLiteral("playerVideo"));
        video->setAccessibleName(QStringLiteral("Video of ") + m_title);
        video->installEventFilter(this);
        video->lower();
    }
}

// Acts only on the first report, and not after a failure, so a late ready cannot bring the area
// back over the message. The playback starts here and not at its creation.
void RecordingPlayerScreen::becomeReady()
{
    if (m_ready || m_failed || !m_playback)
        return;
    m_ready = true;
    m_progress->hide();
    m_area->show();
    // The sizes are set now so that the first picture lands in its box; later resizes repeat this
    // through eventFilter.
    layoutLayers();
    m_playback->play();
    refreshPlayIcon();
    Q_EMIT readyChanged();
}

// The first reason wins and later ones are dropped. It can also come after the player was ready,
// in which case the message takes the place of the running video.
void RecordingPlayerScreen::showFailure(const QString &reason)
{
    if (m_failed)
        return;
    // Set before pausing: should the player report another failure from within pause, the test
    // above stops it.
    m_failed = true;
    // Kept, not released: the playback may be the one reporting. It only stops.
    if (m_playback)
        m_playback->pause();
    m_progress->hide();
    m_area->hide();
    // A blank reason gets a general sentence, so the message never ends at the colon; a reason of
    // two spaces reads "Could not play: The recording cannot be played."
    const QString why = reason.trimmed().isEmpty()
                            ? QStringLiteral("The recording cannot be played.")
                            : reason.trimmed();
    m_message->setText(QStringLiteral("Could not play: ") + why);
    m_message->show();
}

void RecordingPlayerScreen::refreshPlayIcon()
{
    const bool playing = m_playback && m_playback->isPlaying();
    m_playPause->setIcon(global::IconFont::icon(
        playing ? QStringLiteral("pause") : QStringLiteral("play"), Qt::white));
    m_playPause->setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    m_playPause->setToolTip(m_playPause->accessibleName());
}

// Only the band is hidden; the scrub bar stays visible.
void RecordingPlayerScreen::toggleControls()
{
    m_controlsShown = !m_controlsShown;
    m_band->setVisible(m_controlsShown);
    refreshPlayIcon();
}

void RecordingPlayerScreen::togglePlay()
{
    if (!m_playback)
        return;
    if (m_playback->isPlaying())
        m_playback->pause();
    else
        m_playback->play();
    // Updates the button at once; a player that changes state later reports it through
    // playingChanged, which refreshes the icon again.
    refreshPlayIcon();
}

void RecordingPlayerScreen::download()
{
    const QUrl url(m_url);
    if (MeetingPageRules::isMeetingAddress(url))
        m_desktop->openExternally(url);
}

// Does not reload any list itself. It records the deletion and closes the dialog, and the caller
// of show acts on the answer. When the service fails, m_deleted stays false and the player remains
// open.
QCoro::Task<> RecordingPlayerScreen::deleteRecording()
{
    QPointer<RecordingPlayerScreen> self(this);
    platform::ProviderContainer &container = m_container;
    const QString id = m_recordingId;
    try {
        const bool confirmed = co_await confirmRecordingDeletion(this, m_title);
        if (!confirmed || !self)
            co_return;
        const std::shared_ptr<MeetingService> service = container.read(meetingServiceProvider);
        co_await service->deleteRecording(id);
        if (!self)
            co_return;
        // Must be set before dismiss, because the handler for the dialog's closing reads it.
        self->m_deleted = true;
        if (MeetingDialog *dialog = MeetingDialog::of(self))
            dialog->dismiss();
    } catch (...) {
        MeetingDialog::showMessage(
            self, QStringLiteral("Delete failed: ") + global::currentShownFailureText());
    }
}

// Places the video in the largest square that fits, centred across the area and resting on its
// bottom edge, with the scrub bar along the bottom of the square and the band just above it.
void RecordingPlayerScreen::layoutLayers()
{
    const QRect area = m_area->rect();
    const int side = std::min(area.width(), area.height());
    // QRect::bottom is the last row inside, one less than top plus height, hence the + 1. An area
    // of 800 by 600 gives side 600, x = 399 - 300 = 99 and y = 599 - 600 + 1 = 0.
    const QRect box(area.center().x() - side / 2, area.bottom() - side + 1, side, side);
    if (m_playback && m_playback->videoWidget())
        m_playback->videoWidget()->setGeometry(box);
    const QSize bandSize = m_band->sizeHint();
    m_scrub->setGeometry(
        box.left(), box.bottom() - m_scrub->height() + 1, box.width(), m_scrub->height());
    // Four pixels are kept free above the scrub bar: with its top at 560 and a band 40 high, the
    // band starts at 516.
    m_band->setGeometry(box.center().x() - bandSize.width() / 2,
                        m_scrub->geometry().top() - bandSize.height() - 4,
                        bandSize.width(),
                        bandSize.height());
    m_band->raise();
    m_scrub->raise();
}

bool RecordingPlayerScreen::eventFilter(QObject *watched, QEvent *event)
{
    const bool video = m_playback && watched == m_playback->videoWidget();
    // Only the area's own resize counts. The video is resized by layoutLayers itself, so answering
    // that would call it again from within.
    if ((watched == m_area || video) && event->type() == QEvent::Resize && watched == m_area)
        layoutLayers();
    if ((watched == m_area || video) && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            toggleControls();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Coroutine that lasts as long as the dialog. The title is copied into the screen and not moved,
// as the dialog needs it too.
QCoro::Task<bool> RecordingPlayerScreen::show(QWidget *origin,
                                              platform::ProviderContainer &container,
                                              QString recordingId,
                                              QString url,
                                              QString title,
                                              std::shared_ptr<global::DesktopActions> desktop)
{
    auto *screen = new RecordingPlayerScreen(
        container, std::move(recordingId), std::move(url), title, std::move(desktop));
    QPointer<MeetingDialog> dialog =
        MeetingDialog::open(origin, title, screen, 1.0, MeetingDialog::Height::Page);
    dialog->addHeaderButton(screen->downloadButton());
    dialog->addHeaderButton(screen->deleteButton());
    // The answer is read as the dialog closes, before the screen goes with it.
    auto deleted = std::make_shared<bool>(false);
    // The flag is shared between the handler and this coroutine, so the answer remains readable
    // after the dialog and the screen are destroyed.
    QPointer<RecordingPlayerScreen> watched(screen);
    QObject::connect(dialog, &MeetingDialog::closed, dialog, [watched, deleted] {
        if (watched)
            *deleted = watched->wasDeleted();
    });
    co_await dialog->untilClosed();
    co_return *deleted;
}

} // namespace pelorin::meetings
