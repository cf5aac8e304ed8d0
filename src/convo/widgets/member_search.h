#pragma once

#include "global/widgets/type_ahead_field.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace pelorin::convo {

class ChatService;

/// How a member search asks and what its rows show.
struct MemberSearchRule
{
    /// Blanks are sent as typed; otherwise they ask nothing (the empty text never asks).
    bool sendBlanks = false;
    global::SuggestionPicture picture = global::SuggestionPicture::None;
};

/// The other members of the current Corvale matching text, as suggestions titled with the
/// user's name (the e-mail when it has none) over the e-mail, carrying the user's id. Throws
/// the shown text ("Exception: " and the message) on failure.
QCoro::Task<QList<global::Suggestion>> otherMemberSuggestions(std::shared_ptr<ChatService> service,
                                                              QString text,
                                                              MemberSearchRule rule = {});

} // namespace pelorin::convo
