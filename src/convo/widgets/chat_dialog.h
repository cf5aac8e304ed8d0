#pragma once

#include "convo/models/chat.h"
#include "global/widgets/panel_dialog.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace pelorin::convo {

/// The chat's dialogs in the kit's dialog frame. A tap outside, Escape or the close control
/// closes it without a result; the content may close it with a channel as its result.
class ChatDialog : public global::PanelDialog
{
    Q_OBJECT

public:
    using Placement = global::PanelDialog::Sizing;

    /// Opens content (which the dialog owns) over origin's window; an empty title draws no
    /// header (the content draws its own).
    static ChatDialog *
    open(QWidget *origin, const QString &title, QWidget *content, const Placement &placement);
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

private:
    ChatDialog(QWidget *origin, const QString &title, QWidget *content, const Placement &placement);

    std::optional<Chat> m_result;
};

} // namespace pelorin::convo
