#pragma once

#include "global/widgets/type_ahead_field.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace pelorin::convo {

class ChatService;

/// The other members of the current Corvale matching text, as suggestions titled with the
/// user's name (the e-mail when it has none) over the e-mail, carrying the user's id. Blanks
/// ask nothing. Throws the shown text ("Exception: " and the message) on failure.
QCoro::Task<QList<global::Suggestion>> otherMemberSuggestions(std::shared_ptr<ChatService> service,
                                                              QString text);

} // namespace pelorin::convo
