/*
 * Builds the rows of a conversation and compares them. Each factory sets a kind and just the
 * fields that kind uses; id() then tells which row it is, and sameLook() whether two rows would
 * look alike. The two answers are separate: a message that gains a reaction keeps its id but no
 * longer has the same look.
 */
#include "conversation_row.h"

namespace pelorin::convo {

namespace {

bool sameReactions(const QList<Reaction> &a, const QList<Reaction> &b)
{
    if (a.size() != b.size())
        return false;
    // Order counts: the same reactions in another order are taken as a change.
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).emoji() != b.at(i).emoji() || a.at(i).user() != b.at(i).user())
            return false;
    }
    return true;
}

bool sameAttachments(const QList<Attachment> &a, const QList<Attachment> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).file() != b.at(i).file() || a.at(i).fileType() != b.at(i).fileType())
            return false;
    }
    return true;
}

bool sameDetails(const std::optional<MeetingDetails> &a, const std::optional<MeetingDetails> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    return a->id() == b->id() && a->title() == b->title() && a->participants() == b->participants()
           && a->startTime() == b->startTime() && a->endTime() == b->endTime()
           && a->isActive() == b->isActive();
}

bool sameMessage(const Message &a, const Message &b)
{
    // A quick yes that spares the comparison of every field below.
    if (a.sharesFieldsWith(b))
        return true;
    // A message field that a row comes to show has to be added here, or a change to it alone goes
    // unnoticed.
    return a.id() == b.id() && a.content() == b.content() && a.createdAt() == b.createdAt()
           && a.pinned() == b.pinned() && a.sender().id() == b.sender().id()
           && a.sender().name() == b.sender().name() && a.avatarUrl() == b.avatarUrl()
           && a.isTaskCreated() == b.isTaskCreated() && a.task() == b.task()
           && a.messageType() == b.messageType() && sameReactions(a.reactions(), b.reactions())
           && sameAttachments(a.attachments(), b.attachments())
           && sameDetails(a.meetingDetails(), b.meetingDetails());
}

} // namespace

ConversationRow ConversationRow::dayLabel(QString text)
{
    ConversationRow row;
    row.kind = Kind::DayLabel;
    row.label = std::move(text);
    return row;
}

ConversationRow ConversationRow::ofMessage(Message message, bool showHeader)
{
    ConversationRow row;
    row.kind = Kind::Message;
    // Kind::Message and a filled message go together: id() and sameLook() dereference it without a
    // check.
    row.message.emplace(std::move(message));
    row.showHeader = showHeader;
    return row;
}

ConversationRow ConversationRow::loadEarlier()
{
    ConversationRow row;
    row.kind = Kind::LoadEarlier;
    return row;
}

ConversationRow ConversationRow::loadingMore()
{
    ConversationRow row;
    row.kind = Kind::LoadingMore;
    return row;
}

QString ConversationRow::id() const
{
    switch (kind) {
    case Kind::DayLabel:
        // The label is part of the id, so "Today" gives "day:Today", and two day rows with equal
        // text share one id.
        return QStringLiteral("day:") + label;
    case Kind::Message:
        return message->id();
    case Kind::LoadEarlier:
        return QStringLiteral("row:load-earlier");
    case Kind::LoadingMore:
        return QStringLiteral("row:loading-more");
    }
    return {};
}

bool ConversationRow::sameLook(const ConversationRow &a, const ConversationRow &b)
{
    if (a.kind != b.kind || a.label != b.label || a.showHeader != b.showHeader)
        return false;
    // The other kinds hold no message, so this return must come before the dereference.
    if (a.kind != Kind::Message)
        return true;
    return sameMessage(*a.message, *b.message);
}

} // namespace pelorin::convo
