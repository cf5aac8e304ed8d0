#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

namespace pelorin::testing {

class DemoData;
struct RecordedRequest;
struct Reply;

/// The demo account's chat: colleagues with profiles, direct messages, three teams (the demo
/// user admin of one, plain member of another, moderator of the third), a meeting channel,
/// starred and archived channels, huddle history and a few hundred messages over several weeks
/// with reactions, pins, mentions, meeting cards and attachments that the stand-in serves.
/// Every change is kept and pushed on the "/ws/chat/<id>/" feeds; a feed without a valid token
/// is refused. A colleague answers a direct message over the feed a few seconds later.
class ChatDemo : public QObject
{
    Q_OBJECT

public:
    static inline const QString directChannelId = QStringLiteral("dm-101");

    /// A person the chat knows (a colleague or someone outside the Corvale) as a user record:
    /// id, full name, e-mail and no picture; empty for an unknown id.
    static QJsonObject person(int id);
    static inline const QString adminTeamId = QStringLiteral("team-product");
    static inline const QString memberTeamId = QStringLiteral("team-engineering");
    static inline const QString meetingChannelId = QStringLiteral("meet-weekly");

    /// Installs the chat routes and the feed gate on the demo's backend.
    explicit ChatDemo(DemoData &demo);

    /// How long a colleague takes to answer a direct message (3 s unless changed).
    void setReplyDelay(int milliseconds) { m_replyDelayMs = milliseconds; }
    /// The messages of a channel, oldest first, as the stand-in keeps them.
    QList<QJsonObject> messagesOf(const QString &channelId);

private:
    struct Channel
    {
        QString id;
        QString name;
        QString type;
        QList<int> members;
        QHash<int, QString> roles;
        bool isStarred = false;
        bool isArchived = false;
        qint64 unread = 0;
        QString description;
        QString avatar;
    };

    void seed();
    void seedMessages(const Channel &channel, int count, quint32 seed);
    void install();

    QJsonObject userJson(int userId) const;
    QString nameOf(int userId) const;
    QString emailOf(int userId) const;
    QJsonObject channelJson(const Channel &channel) const;
    Channel *channel(const QString &id);
    QJsonObject *message(const QString &id, QString *channelId = nullptr);
    QString newId(const QString &prefix);
    QString baseUrl() const;
    QString storeFile(const QString &name, const QByteArray &bytes);
    QJsonObject attachmentJson(const QString &fileUrl, const QString &fileName, int sender);
    void push(const QString &channelId, const QJsonObject &frame);
    void pushChannelEvent(const QString &type);
    void scheduleReply(const QString &channelId, int colleague);

    Reply listChannels(const RecordedRequest &request);
    Reply createChannel(const RecordedRequest &request);
    Reply messagesPage(const RecordedRequest &request);
    Reply sendMessage(const RecordedRequest &request);
    Reply react(const RecordedRequest &request);
    Reply pin(const RecordedRequest &request);
    Reply deleteMessage(const RecordedRequest &request);
    Reply attachmentsPage(const RecordedRequest &request);
    Reply members(const RecordedRequest &request);
    Reply changeMember(const RecordedRequest &request, const QString &action);
    Reply updateGroupInfo(const RecordedRequest &request);
    Reply searchUsers(const RecordedRequest &request, bool insideCorvale) const;
    Reply profile(const RecordedRequest &request) const;

    DemoData &m_demo;
    bool m_seeded = false;
    int m_replyDelayMs = 3000;
    qint64 m_nextId = 1;
    QList<Channel> m_channels;
    QHash<QString, QList<QJsonObject>> m_messages;
    QSet<QString> m_hiddenForDemo;
    QHash<QString, QPair<QByteArray, QByteArray>> m_files;
    QJsonArray m_huddles;
};

} // namespace pelorin::testing
