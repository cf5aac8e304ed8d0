#pragma once

#include "convo/models/chat.h"
#include "global/models/record_list_model.h"

#include <QString>

#include <optional>

namespace pelorin::convo {

/// The channels of one section of the channel list, with what their rows need besides the
/// channel: which one is the open conversation, the signed-in user (for a direct channel's
/// picture) and the address base that relative picture addresses resolve against.
class ChatListModel : public global::RecordListModel<Chat>
{
    Q_OBJECT

public:
    explicit ChatListModel(QObject *parent = nullptr);

    /// The most of a last message a row shows or names.
    static constexpr qsizetype previewChars = 300;
    /// A row's line of the last message: its beginning on one line. Eliding or naming the whole
    /// of a message megabytes long would hold the window for seconds.
    static QString previewOf(const QString &lastMessage);

    /// Marks the row of id as the open conversation (none with an empty id).
    void setCurrentId(const QString &id);
    QString currentId() const { return m_currentId; }
    void setUserId(std::optional<QString> userId) { m_userId = std::move(userId); }
    const std::optional<QString> &userId() const { return m_userId; }
    void setBaseUrl(QString baseUrl) { m_baseUrl = std::move(baseUrl); }
    QString baseUrl() const { return m_baseUrl; }
    /// Replaces the channel with the same id, if listed; only its row repaints.
    void updateChat(const Chat &chat);

protected:
    QVariant recordData(const Chat &chat, int role) const override;

private:
    QString m_currentId;
    std::optional<QString> m_userId;
    QString m_baseUrl;
};

} // namespace pelorin::convo
