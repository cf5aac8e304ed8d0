#pragma once

#include "convo/models/message.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class DesktopActions;
}

namespace pelorin::convo {

/// What a user does to the messages of one channel: the options sheet (pin, react, delete),
/// the reaction sheet, opening a file or a picture, and the whole of a long text. A change
/// shows at once and is taken back when the server refuses it.
class MessageActions : public QObject
{
    Q_OBJECT

public:
    /// The reaction emoji of the emoji sheet, in order.
    static const QStringList &reactionEmoji();

    /// host is the screen the sheets, dialogs and messages are shown over.
    MessageActions(platform::ProviderContainer &container, QString channelId, QWidget *host);

    void setChannel(const QString &channelId) { m_channelId = channelId; }
    /// The signed-in user, whose own messages can be deleted for everyone.
    void setUserId(const QString &userId) { m_userId = userId; }
    void setDesktopActions(std::shared_ptr<global::DesktopActions> actions);

    void showOptions(const Message &message);
    void showEmojiPicker(const Message &message);
    void showFullText(const Message &message);
    QCoro::Task<> reactToMessage(QString messageId, QString emoji);
    QCoro::Task<> togglePin(Message message);
    QCoro::Task<> deleteMessage(QString messageId, bool forEveryone);
    QCoro::Task<> openFile(QString address);
    QCoro::Task<> openImagePreview(QString address);

private:
    QUrl resolved(const QString &address) const;
    void showMessage(const QString &text);

    platform::ProviderContainer &m_container;
    QString m_channelId;
    QString m_userId;
    QWidget *m_host;
    std::shared_ptr<global::DesktopActions> m_desktop;
};

} // namespace pelorin::convo
