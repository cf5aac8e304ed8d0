/*
 * Lets the user look up another member and turns the pick into a direct chat. The search field
 * asks the chat service for suggestions, a chosen one starts the chat, and the surrounding
 * ChatDialog is finished with the result, which is what the caller of open waits for.
 */
#include "new_chat_page.h"

#include "convo/services/chat_providers.h"
#include "convo/widgets/chat_dialog.h"
#include "convo/widgets/member_search.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/field_icon.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/state/provider_container.h"

#include <QPointer>
#include <QVBoxLayout>

namespace pelorin::convo {

NewChatPage::NewChatPage(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("newChatPage"));
    setAccessibleName(QStringLiteral("New Chat"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 20);
    m_search = new global::TypeAheadField(this);
    m_search->setObjectName(QStringLiteral("newChatSearch"));
    m_search->setPlaceholderText(QStringLiteral("Start typing to find someone..."));
    m_search->setAccessibleName(QStringLiteral("Find someone"));
    global::addLeadingIcon(m_search, QStringLiteral("magnify"), QStringLiteral("Search"));
    m_search->setPromptText(QStringLiteral("Start typing to search"));
    m_search->setEmptyText(QStringLiteral("No users match your search"));
    // A failed search ends without suggestions.
    m_search->setErrorText(QStringLiteral("No users match your search"));
    // Blanks are sent as typed; finding nothing, they still prompt.
    m_search->setLookUpBlanks(true);
    // The lookup captures the container and not the page, and reads the chat service afresh for
    // each search. The container must outlive the field.
    platform::ProviderContainer *held = &container;
    m_search->setSuggestionFunction([held](QString text) {
        return otherMemberSuggestions(held->read(chatServiceProvider),
                                      std::move(text),
                                      {true, global::SuggestionPicture::Person});
    });
    // The suggestion's data carries the member's user id, which is what startDirectChat needs.
    connect(m_search,
            &global::TypeAheadField::suggestionChosen,
            this,
            [this](const global::Suggestion &chosen) { startDirectChat(chosen.data.toString()); });
    column->addWidget(m_search);
    column->addStretch(1);
}

global::PanelDialog::Sizing NewChatPage::placement()
{
    // The window less 100 pixels round it, or less 8 below 800 pixels of width.
    global::PanelDialog::Sizing sizing;
    // Zero sets no width cap, so the margins alone decide: a window 1000 pixels wide leaves 800,
    // one of 600 leaves 584.
    sizing.maxWidth = 0;
    sizing.narrowBelow = global::Breakpoints::wider;
    sizing.heightShare = 1.0;
    sizing.fillHeight = true;
    sizing.margin = 100;
    sizing.narrowMargin = 8;
    return sizing;
}

QCoro::Task<std::optional<Chat>> NewChatPage::open(QWidget *origin,
                                                   platform::ProviderContainer &container)
{
    ChatDialog *dialog = ChatDialog::open(
        origin, QStringLiteral("New Chat"), new NewChatPage(container), placement());
    co_return co_await ChatDialog::result(dialog);
}

// The id is taken by value because the coroutine still needs it after the caller's string may be
// gone.
QCoro::Task<> NewChatPage::startDirectChat(QString userId)
{
    // The user can close the page while the request runs; self is then null, and neither the chat
    // nor an error is reported.
    QPointer<NewChatPage> self(this);
    try {
        auto service = m_container.read(chatServiceProvider);
        const Chat chat = co_await service->startDirectChat(userId);
        if (!self)
            co_return;
        if (ChatDialog *dialog = ChatDialog::of(this))
            dialog->finish(chat);
    } catch (...) {
        if (self)
            global::AppFrame::showMessage(
                this, QStringLiteral("Error starting chat: ") + global::currentShownFailureText());
    }
}

} // namespace pelorin::convo
