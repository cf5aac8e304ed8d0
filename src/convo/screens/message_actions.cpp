/*
 * Carries out what a user can do with a message of one channel: react, pin, delete, read it in
 * full, and open its files and pictures. The options sheet and the emoji picker only collect a
 * choice and pass it to the coroutines below. Reactions and pins change the held messages first
 * and are undone if the service refuses, while a deletion just sends the request. Failures end as
 * text in the message bar. The object is a child of its host widget and may vanish during a wait,
 * so later steps check a guarded pointer first.
 */
#include "convo/screens/message_actions.h"

#include "convo/screens/image_preview_dialog.h"
#include "convo/screens/message_text_dialog.h"
#include "convo/services/chat_providers.h"
#include "convo/services/messages_notifier.h"
#include "convo/widgets/action_sheet_list.h"
#include "convo/widgets/message_bubble.h"
#include "global/utils/app_exception.h"
#include "global/utils/signal_waiter.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/desktop_actions.h"
#include "global/widgets/dialog_backdrop.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QGridLayout>
#include <QPointer>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

namespace pelorin::convo {

const QStringList &MessageActions::reactionEmoji()
{
    static const QStringList emoji{QStringLiteral("👍"),
                                   QStringLiteral("❤️"),
                                   QStringLiteral("😂"),
                                   QStringLiteral("🎉"),
                                   QStringLiteral("😮"),
                                   QStringLiteral("😢"),
                                   QStringLiteral("🙏")};
    return emoji;
}

MessageActions::MessageActions(platform::ProviderContainer &container,
                               QString channelId,
                               QWidget *host)
    : QObject(host)
    , m_container(container)
    , m_channelId(std::move(channelId))
    , m_host(host)
    , m_desktop(std::make_shared<global::DesktopActions>())
{}

void MessageActions::setDesktopActions(std::shared_ptr<global::DesktopActions> actions)
{
    m_desktop = std::move(actions);
}

void MessageActions::showMessage(const QString &text)
{
    global::AppFrame::showMessage(m_host, text);
}

QUrl MessageActions::resolved(const QString &address) const
{
    // A relative address is the server's, as the bubble's pictures are.
    return MessageBubble::resolveAddress(address, m_container.read(chatServiceProvider)->baseUrl());
}

void MessageActions::showOptions(const Message &message)
{
    global::AppFrame *frame = global::AppFrame::of(m_host);
    // Leaving before the list is created matters: without a frame no sheet would take the
    // parentless widget.
    if (!frame)
        return;
    const bool isPinned = message.pinned();
    // The check for an empty id keeps a message with an empty sender id from passing as one's own
    // while the user is unknown.
    const bool isMe = !m_userId.isEmpty() && message.sender().id() == m_userId;
    auto *list = new ActionSheetList;
    list->setObjectName(QStringLiteral("messageOptions"));
    // Entries run after this method has returned, so they hold a guarded pointer and copies of the
    // message or its id, never references to the arguments.
    QPointer<MessageActions> self(this);
    list->addEntry(isPinned ? QStringLiteral("pin-off") : QStringLiteral("pin"),
                   isPinned ? QStringLiteral("Unpin Message") : QStringLiteral("Pin Message"),
                   [self, message] {
                       if (self)
                           self->togglePin(message);
                   });
    list->addEntry(
        QStringLiteral("emoticon"), QStringLiteral("Add / Remove Reaction"), [self, message] {
            if (self)
                self->showEmojiPicker(message);
        });
    const QString id = message.id();
    if (isMe) {
        list->addEntry(
            QStringLiteral("delete-forever"), QStringLiteral("Delete for Everyone"), [self, id] {
                if (self)
                    self->deleteMessage(id, true);
            });
    }
    // Both labels lead to the same request, with forEveryone false; the wording alone depends on
    // whose message it is.
    list->addEntry(QStringLiteral("broom"),
                   isMe ? QStringLiteral("Delete for Me") : QStringLiteral("Remove"),
                   [self, id] {
                       if (self)
                           self->deleteMessage(id, false);
                   });
    frame->showBottomSheet(list, this);
}

void MessageActions::showEmojiPicker(const Message &message)
{
    global::AppFrame *frame = global::AppFrame::of(m_host);
    if (!frame)
        return;
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("emojiPicker"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(8);
    QPointer<MessageActions> self(this);
    const QString id = message.id();
    const QStringList &emoji = reactionEmoji();
    for (int i = 0; i < emoji.size(); ++i) {
        auto *button = new QToolButton(grid);
        button->setText(emoji.at(i));
        button->setAccessibleName(QStringLiteral("React with ") + emoji.at(i));
        button->setFont(MessageBubble::emojiFont(global::Theme::font(20)));
        button->setFixedSize(56, 56);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::StrongFocus);
        // Six buttons fill a row: the seventh emoji, i = 6, lands in row 1, column 0.
        layout->addWidget(button, i / 6, i % 6);
        const QString chosen = emoji.at(i);
        // The grid is the connection's context, so the handler cannot run once the grid is gone.
        // The sheet is dismissed first and does not wait for the request.
        connect(button, &QToolButton::clicked, grid, [grid, self, id, chosen] {
            if (global::BottomSheet *sheet = global::BottomSheet::of(grid))
                sheet->dismiss();
            if (self)
                self->reactToMessage(id, chosen);
        });
    }
    frame->showBottomSheet(grid, this);
}

void MessageActions::showFullText(const Message &message)
{
    // A message without content opens an empty text. The call to open returns at once, so nothing
    // here waits for the dialog to close.
    auto *dialog = new MessageTextDialog(
        message.sender().name(), message.content().value_or(QString()), m_host);
    dialog->open();
}

// The reaction shows at once, before the service answers. A failure is undone by making the same
// update again, so this relies on updateMessageReaction being a toggle: if it ever became a plain
// "add", the undo would need another call.
QCoro::Task<> MessageActions::reactToMessage(QString messageId, QString emoji)
{
    QPointer<MessageActions> self(this);
    // The undo has to reach the notifier even when this object is gone, so the container and
    // channel id are kept as locals.
    platform::ProviderContainer *container = &m_container;
    const QString channelId = m_channelId;
    container->notifier(messagesProvider(channelId)).updateMessageReaction(messageId, emoji);
    try {
        auto service = container->read(chatServiceProvider);
        co_await service->reactToMessage(emoji, messageId);
    } catch (...) {
        const QString error = global::currentShownFailureText();
        container->notifier(messagesProvider(channelId)).updateMessageReaction(messageId, emoji);
        if (self)
            showMessage(QStringLiteral("Reaction failed: ") + error);
    }
}

QCoro::Task<> MessageActions::togglePin(Message message)
{
    QPointer<MessageActions> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString channelId = m_channelId;
    const QString id = message.id();
    auto flip = [](const Message &held) {
        // The flip reads the message as currently held, not the copy passed in, so other changes
        // to it survive. Applied twice it restores the pin: false becomes true on the first call
        // and false again on the undo.
        return held.copyWith(!held.pinned());
    };
    container->notifier(messagesProvider(channelId)).updateMessage(id, flip);
    try {
        auto service = container->read(chatServiceProvider);
        co_await service->togglePin(id);
        // The pinned list is a provider of its own, which the flip above does not touch. It is
        // invalidated only after the service accepted, so a refused pin causes no reload.
        container->invalidate(pinnedMessagesProvider(channelId));
    } catch (...) {
        const QString error = global::currentShownFailureText();
        container->notifier(messagesProvider(channelId)).updateMessage(id, flip);
        if (self)
            showMessage(QStringLiteral("Pin/unpin failed: ") + error);
    }
}

// Nothing is removed from the held messages here, so a failure has nothing to undo and only shows
// its text. Members are used before the wait alone, which is why the container needs no local
// copy.
QCoro::Task<> MessageActions::deleteMessage(QString messageId, bool forEveryone)
{
    QPointer<MessageActions> self(this);
    try {
        auto service = m_container.read(chatServiceProvider);
        co_await service->deleteMessage(messageId, forEveryone);
    } catch (...) {
        const QString error = global::currentShownFailureText();
        if (self)
            showMessage(QStringLiteral("Delete failed: ") + error);
    }
}

QCoro::Task<> MessageActions::openFile(QString address)
{
    try {
        const QUrl url = resolved(address);
        // The order matters: an address that fails the openable check never reaches the desktop. A
        // refusal at either step and an exception all give the same text.
        if (!global::DesktopActions::isOpenable(url) || !m_desktop->openExternally(url))
            showMessage(QStringLiteral("Can't open file."));
    } catch (...) {
        showMessage(QStringLiteral("Can't open file."));
    }
    // There is no wait in this method, so it finishes before the caller gets the task; this
    // statement is what makes it a coroutine.
    co_return;
}

QCoro::Task<> MessageActions::openImagePreview(QString address)
{
    QPointer<MessageActions> self(this);
    try {
        // The dialog deletes itself on closing, so the pointer is a guarded one. Its parent is the
        // host's window rather than the host itself.
        QPointer<ImagePreviewDialog> dialog =
            new ImagePreviewDialog(resolved(address), m_host->window());
        global::DialogBackdrop::attach(dialog);
        dialog->open();
        // The coroutine rests here until the dialog is finished, so a caller that awaits it
        // continues after the preview has closed. How it was closed makes no difference.
        const bool closed = co_await global::SignalWaiter(dialog.data(), &QDialog::finished);
        Q_UNUSED(closed);
    } catch (...) {
        if (self)
            showMessage(global::currentShownFailureText());
    }
}

} // namespace pelorin::convo
