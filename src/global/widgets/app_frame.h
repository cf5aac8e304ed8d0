#pragma once

#include "message_bar.h"

#include <QPointer>
#include <QWidget>

#include <chrono>

class QVBoxLayout;

namespace pelorin::global {

class BottomSheet;

/// An application frame: hosts one page and the overlays opened from inside it (message bar,
/// bottom sheets). The root view and the nested board, mail and calendar frames are each one.
class AppFrame : public QWidget
{
    Q_OBJECT

public:
    /// How long a message stays.
    static constexpr std::chrono::milliseconds messageDuration{4000};
    /// How long a window's first frame may be held at most.
    static constexpr std::chrono::milliseconds firstFrameLimit{250};

    explicit AppFrame(QWidget *parent = nullptr);
    ~AppFrame() override;

    /// The nearest frame at or above widget in the parent chain (dialogs included), or null.
    static AppFrame *of(QWidget *widget);

    /// Replaces the page; the frame takes ownership and deletes the previous page.
    void setContent(QWidget *content);
    /// The page shown, or null.
    QWidget *content() const { return m_content; }
    /// The frame's title; a frame that is a window shows it as the window title.
    void setTitle(const QString &title);
    /// The frame's title.
    QString title() const { return m_title; }

    /// A message shown: the frame it shows in (none when there was no frame) and its number
    /// there, by which the one who showed it may take it back (dismissMessage).
    struct ShownMessage
    {
        QPointer<AppFrame> frame;
        quint64 number = 0;
    };

    /// Shows a message at the bottom of this frame for 4 s, replacing the current one. Returns
    /// its number in this frame.
    quint64 showMessage(const QString &text, MessageKind kind = MessageKind::Plain);
    /// Shows a message in the frame nearest to from; does nothing (with a warning) without one.
    static ShownMessage
    showMessage(QWidget *from, const QString &text, MessageKind kind = MessageKind::Plain);
    /// Dismisses the message of that number if it is still on screen; another message, even of
    /// the same text, stays.
    void dismissMessage(quint64 number);
    /// Dismisses shown, if it is still on screen in its frame.
    static void dismissMessage(const ShownMessage &shown);
    /// The text of the message on screen, or an empty text when none is shown.
    QString currentMessage() const;
    /// The message bar, created at the first message; null before.
    MessageBar *messageBar() const { return m_messageBar; }

    /// Keeps a window that is about to show from drawing until its first screen is ready, so
    /// that its first frame is that screen rather than an empty background or a loading bar
    /// shown for a moment. It draws once every holder has let go or is destroyed, or after
    /// limit at the latest (a later holder's limit is not used). Once the window has drawn,
    /// holding does nothing.
    void holdFirstFrame(const QObject *holder, std::chrono::milliseconds limit);
    /// Lets go of holder's hold on the first frame.
    void releaseFirstFrame(const QObject *holder);
    /// Whether the first frame is held: a page that shows a loading state first may join in.
    bool isHoldingFirstFrame() const { return m_firstFrame == FirstFrame::Held; }

    /// Opens a modal bottom sheet holding content (which the sheet owns); it dims the frame and
    /// closes on a tap outside or Escape, and as Escape does once origin (what opened it: the
    /// page or a part of it) is destroyed, so a sheet never outlives its page. Await
    /// BottomSheet::untilClosed() or use its closed().
    BottomSheet *showBottomSheet(QWidget *content, const QObject *origin = nullptr);

Q_SIGNALS:
    /// Emitted for every message shown in this frame.
    void messageShown(const QString &text, pelorin::global::MessageKind kind);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class FirstFrame { NotHeld, Held, Drawn };

    void drawFirstFrame();
    void dropFirstFrameHolders();

    QVBoxLayout *m_layout = nullptr;
    FirstFrame m_firstFrame = FirstFrame::NotHeld;
    QList<const QObject *> m_firstFrameHolders;
    QPointer<QWidget> m_content;
    QPointer<MessageBar> m_messageBar;
    /// The number of the last message shown.
    quint64 m_messageNumber = 0;
    QString m_title;
};

} // namespace pelorin::global
