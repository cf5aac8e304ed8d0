#pragma once

#include "convo/models/chat.h"
#include "convo/models/paginated_message_response.h"
#include "global/services/api_client.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

/// The chat's REST client on the shared client: a refused token signs the user out before the
/// method's own status test fails. Every call first takes the authentication headers, so a
/// missing token throws "Token not found" before anything is sent.
class ChatService
{
public:
    ChatService(QString baseUrl, platform::ProviderContainer &container);

    QString baseUrl() const { return m_api.baseUrl(); }

    /// The current Corvale's channels in reply order. Throws "Corvale ID not found" without a
    /// stored Corvale (nothing sent) and "Failed to load teams: <body>" on another status than
    /// 200.
    QCoro::Task<QList<Chat>> getTeams();
    /// One page of messages; a relative address gets the base address put before it. The status
    /// is not tested: a reply that is not a page throws platform::JsonError.
    QCoro::Task<PaginatedMessageResponse> getMessagesByUrl(QString url);

private:
    global::ApiClient m_api;
};

} // namespace pelorin::convo
