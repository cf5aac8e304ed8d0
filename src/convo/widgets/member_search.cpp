/*
 * Turns typed text into member suggestions by asking the chat service and mapping each JSON user
 * it returns to one row.
 */
#include "member_search.h"

#include "convo/services/chat_service.h"
#include "core/models/user.h"
#include "global/utils/app_exception.h"

#include <QJsonArray>

namespace pelorin::convo {

QCoro::Task<QList<global::Suggestion>>
otherMemberSuggestions(std::shared_ptr<ChatService> service, QString text, MemberSearchRule rule)
{
    QList<global::Suggestion> suggestions;
    // Empty text ends here whatever the rule says; a text of blanks goes on only with sendBlanks,
    // and then untrimmed.
    if (text.isEmpty() || (!rule.sendBlanks && text.trimmed().isEmpty()))
        co_return suggestions;
    QJsonArray users;
    try {
        users = co_await service->getOtherMembersUsers(text);
        // Reading the users is inside the try too, so a throw here drops the rows gathered so far.
        for (const QJsonValue &value : std::as_const(users)) {
            const core::User user = core::User::fromJson(value);
            const QString title = user.name().isEmpty() ? user.email() : user.name();
            suggestions.append(global::Suggestion{title, user.email(), user.id(), rule.picture});
        }
    } catch (...) {
        throw global::AppException(global::currentShownFailureText());
    }
    co_return suggestions;
}

} // namespace pelorin::convo
