#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QToolButton;

namespace pelorin::global {
class DesktopActions;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class RecordingPlayback;
class ScrubBar;

/// Plays one recording over the whole window: a progress indicator until the player is ready,
/// then the video in a square box with, over it, a control band (play/pause and fullscreen)
/// that a tap on the video shows and hides, and the scrubbing bar along the bottom. The top
/// bar holds the title, download and a red delete. The player comes from the recording player
/// plugin, loaded on the first play; it is released when the screen closes, and a player
/// that becomes ready after that is ignored.
class RecordingPlayerScreen : public QWidget
{
    Q_OBJECT

public:
    RecordingPlayerScreen(platform::ProviderContainer &container,
                          QString recordingId,
                          QString url,
                          QString title,
                          std::shared_ptr<global::DesktopActions> desktop,
                          QWidget *parent = nullptr);
    ~RecordingPlayerScreen() override;

    /// Opens the player over origin's window; true once it closed after deleting the recording.
    static QCoro::Task<bool> show(QWidget *origin,
                                  platform::ProviderContainer &container,
                                  QString recordingId,
                                  QString url,
                                  QString title,
                                  std::shared_ptr<global::DesktopActions> desktop);

    bool isReady() const { return m_ready; }
    bool hasFailed() const { return m_failed; }
    bool areControlsShown() const { return m_controlsShown; }
    bool wasDeleted() const { return m_deleted; }
    RecordingPlayback *playback() const { return m_playback.get(); }

    QProgressBar *progress() const { return m_progress; }
    QLabel *messageLabel() const { return m_message; }
    QWidget *playerArea() const { return m_area; }
    QWidget *controlBand() const { return m_band; }
    QToolButton *playPauseButton() const { return m_playPause; }
    QToolButton *fullscreenButton() const { return m_fullscreen; }
    ScrubBar *scrubBar() const { return m_scrub; }
    QToolButton *downloadButton() const { return m_download; }
    QToolButton *deleteButton() const { return m_delete; }

    /// A tap on the video outside its controls: shows or hides the control band.
    void toggleControls();
    /// Pauses a playing player, starts a paused one.
    void togglePlay();
    /// Opens the address outside the program, when it is an absolute web address.
    void download();
    /// Asks, deletes the recording and closes the player; on failure says so and stays.
    QCoro::Task<> deleteRecording();

Q_SIGNALS:
    void readyChanged();
    /// The first picture of the recording has been drawn.
    void firstFrameShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startPlayback();
    void becomeReady();
    /// Shows "Could not play: " and the reason in place of the player, for good.
    void showFailure(const QString &reason);
    void layoutLayers();
    void refreshPlayIcon();

    platform::ProviderContainer &m_container;
    QString m_recordingId;
    QString m_url;
    QString m_title;
    std::shared_ptr<global::DesktopActions> m_desktop;
    std::unique_ptr<RecordingPlayback> m_playback;
    bool m_ready = false;
    bool m_failed = false;
    bool m_controlsShown = true;
    bool m_deleted = false;

    QProgressBar *m_progress = nullptr;
    QLabel *m_message = nullptr;
    QWidget *m_area = nullptr;
    QWidget *m_band = nullptr;
    QToolButton *m_playPause = nullptr;
    QToolButton *m_fullscreen = nullptr;
    ScrubBar *m_scrub = nullptr;
    QToolButton *m_download = nullptr;
    QToolButton *m_delete = nullptr;
};

} // namespace pelorin::meetings
