#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace pelorin::convo {

/// What the signed-in user's sends wait for, per channel: the sends under way (by the temporary
/// id of their local copy), those of them the server has confirmed, and the news of each
/// confirmation. Kept beside a channel's messages holder rather than in it: a change of chat
/// builds that holder anew while a send is under way, or while a failed send waits for a late
/// echo, and what they wait for must outlive it.
class PendingSends : public QObject
{
    Q_OBJECT

public:
    /// Notes the send of the local copy with tempId in channelId as under way.
    void expect(const QString &channelId, const QString &tempId);
    /// Whether the server confirmed the send while it was under way. The send is over: its id
    /// is forgotten.
    bool takeConfirmed(const QString &channelId, const QString &tempId);
    /// The server holds the signed-in user's messages carrying these temporary ids in channelId
    /// (an echo on the feed, a send's reply, a page of stored messages): the sends under way
    /// among them are confirmed, and confirmed() tells each, under way or not.
    void confirm(const QString &channelId, const QStringList &tempIds);

Q_SIGNALS:
    /// A message of the signed-in user carrying tempId is stored in channelId: the send of that
    /// local copy succeeded, also one whose own reply failed.
    void confirmed(const QString &channelId, const QString &tempId);

private:
    struct Channel
    {
        QSet<QString> underWay;
        QSet<QString> confirmed;
    };

    QHash<QString, Channel> m_channels;
};

} // namespace pelorin::convo
