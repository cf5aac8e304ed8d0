/*
 * Puts a content widget into a panel dialog over the origin's window and hands an optional chat
 * back to the code that awaits result. The content ends the dialog through finish, and capped and
 * fixedHeight prepare the sizes that open takes.
 */
#include "chat_dialog.h"

#include "global/widgets/breakpoints.h"

#include <memory>

namespace pelorin::convo {

namespace {
constexpr int windowMargin = 8;
} // namespace

ChatDialog::ChatDialog(QWidget *origin,
                       const QString &title,
                       QWidget *content,
                       const Placement &placement)
    : PanelDialog(origin->window(), origin, title, placement)
{
    setObjectName(QStringLiteral("chatDialog"));
    // Without a title the content's accessible name stands in, so it must be set before open is
    // called.
    if (title.isEmpty())
        setAccessibleName(content->accessibleName());
    setContent(content, false);
}

ChatDialog *ChatDialog::open(QWidget *origin,
                             const QString &title,
                             QWidget *content,
                             const Placement &placement)
{
    auto *dialog = new ChatDialog(origin, title, content, placement);
    dialog->PanelDialog::open();
    return dialog;
}

QCoro::Task<std::optional<Chat>> ChatDialog::result(ChatDialog *dialog)
{
    if (!dialog)
        co_return std::nullopt;
    auto shared = std::make_shared<std::optional<Chat>>();
    // Copies the result at the closed signal, so nothing after the wait reads the dialog, which
    // may be deleted by then.
    connect(dialog, &ChatDialog::closed, dialog, [dialog, shared] { *shared = dialog->m_result; });
    co_await dialog->untilClosed();
    co_return *shared;
}

ChatDialog::Placement ChatDialog::capped(int maxWidth, double narrowShare, double heightShare)
{
    Placement sizing;
    sizing.maxWidth = maxWidth;
    // The share applies below the panel's own maximum: with maxWidth 480 and narrowShare 0.9, a
    // 400 px window gives 360 px.
    sizing.narrowBelow = maxWidth;
    sizing.narrowShare = narrowShare;
    sizing.heightShare = heightShare;
    sizing.margin = windowMargin;
    return sizing;
}

ChatDialog::Placement ChatDialog::fixedHeight(int maxWidth, int height)
{
    Placement sizing;
    sizing.maxWidth = maxWidth;
    sizing.narrowBelow = global::Breakpoints::wider;
    sizing.narrowShare = 1.0;
    sizing.heightShare = 1.0;
    sizing.maxHeight = height;
    sizing.fillHeight = true;
    sizing.margin = windowMargin;
    return sizing;
}

void ChatDialog::finish(const Chat &chat)
{
    // Must come before dismiss, as result copies the value when the dialog closes.
    m_result = chat;
    dismiss();
}

} // namespace pelorin::convo
