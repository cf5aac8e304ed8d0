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

    explicit AppFrame(QWidget *parent = nullptr);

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

    /// Shows a message at the bottom of this frame for 4 s, replacing the current one.
    void showMessage(const QString &text, MessageKind kind = MessageKind::Plain);
    /// Shows a message in the frame nearest to from; does nothing (with a warning) without one.
    static void
    showMessage(QWidget *from, const QString &text, MessageKind kind = MessageKind::Plain);
    /// The text of the message on screen, or an empty text when none is shown.
    QString currentMessage() const;
    /// The message bar, created at the first message; null before.
    MessageBar *messageBar() const { return m_messageBar; }

    /// Opens a modal bottom sheet holding content (which the sheet owns); it dims the frame and
    /// closes on a tap outside or Escape. Await BottomSheet::untilClosed() or use its closed().
    BottomSheet *showBottomSheet(QWidget *content);

Q_SIGNALS:
    /// Emitted for every message shown in this frame.
    void messageShown(const QString &text, pelorin::global::MessageKind kind);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    QPointer<MessageBar> m_messageBar;
    QString m_title;
};

} // namespace pelorin::global
