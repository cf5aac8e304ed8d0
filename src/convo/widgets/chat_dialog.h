#pragma once

#include "convo/models/chat.h"
#include "global/widgets/overlay_frame.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace pelorin::convo {

/// The frame of the chat's dialogs, drawn inside the window over its dimmed page: a panel
/// placed by the dialog's own rule, with an optional title band and close button over the
/// content. A tap outside, Escape or the close button closes it without a result; the content
/// may close it with a channel as its result. It deletes itself once closed.
class ChatDialog : public global::OverlayFrame
{
    Q_OBJECT

public:
    /// The panel's place in a window of a size, for a content wishing a height.
    using Placement = std::function<QRect(const QSize &window, int contentHeight)>;

    /// Opens content (which the dialog owns) over origin's window; an empty title draws no
    /// title band.
    static ChatDialog *
    open(QWidget *origin, const QString &title, QWidget *content, Placement placement);
    /// The dialog holding widget, or null.
    static ChatDialog *of(QWidget *widget) { return enclosing<ChatDialog>(widget); }
    /// Waits until dialog closes and gives its result (none when it closed without one).
    static QCoro::Task<std::optional<Chat>> result(ChatDialog *dialog);

    /// A panel at most maxWidth wide (share of the window's width below it) and at most
    /// heightShare of the window's height, holding the content's wished height.
    static Placement capped(int maxWidth, double narrowShare, double heightShare);
    /// A panel of a fixed height, at most maxWidth wide from 800 px of window width and as
    /// wide as the window allows below.
    static Placement fixedHeight(int maxWidth, int height);

    /// Closes the dialog with chat as its result.
    void finish(const Chat &chat);
    QWidget *content() const { return m_content; }
    QToolButton *closeButton() const { return m_close; }

protected:
    QRect panelPlace() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ChatDialog(QWidget *origin, const QString &title, QWidget *content, Placement placement);

    QWidget *m_content = nullptr;
    QToolButton *m_close = nullptr;
    Placement m_placement;
    std::optional<Chat> m_result;
};

} // namespace pelorin::convo
