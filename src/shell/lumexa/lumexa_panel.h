#pragma once

#include "lumexa_message.h"
#include "lumexa_service_indicators.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QMenu;
class QPropertyAnimation;
class QScrollArea;
class QTextEdit;
class QToolButton;
class QVBoxLayout;

namespace pelorin::shell {

/// The assistant panel at the right edge of the shell: a small chat answered locally by
/// LumexaReplyRule. It calls no backend and stores nothing; the shell builds it when it opens and
/// drops it when it closes, which discards the conversation.
class LumexaPanel : public QWidget
{
    Q_OBJECT

public:
    /// width: logical pixels; onClose: run by the close button (the shell hides the panel, and
    /// should delete it with deleteLater); services: in display order, connected or not.
    LumexaPanel(qreal width,
                std::function<void()> onClose,
                ConnectedServices services,
                QWidget *parent = nullptr);

    /// "Slack", "Gmail", "Notion", "Jira", "Trello", "Calendar" and "Asana", all connected.
    static ConnectedServices defaultConnectedServices();

    /// Follows the drag handle.
    void setPanelWidth(qreal width);
    qreal panelWidth() const { return m_width; }

    /// The conversation, oldest first.
    const QList<LumexaMessage> &messages() const { return m_messages; }
    /// True while an answer is awaited (the typing indicator is the list's last entry).
    bool isTyping() const { return m_isTyping; }
    /// The add button's menu ("Create Task", "Send Email").
    QMenu *addMenu() const { return m_addMenu; }
    /// The header's connected-service indicators.
    LumexaServiceIndicators *serviceIndicators() const { return m_indicators; }

Q_SIGNALS:
    /// Emitted after every update of the message list or the typing flag.
    void messagesChanged();

private:
    QWidget *buildHeader();
    QWidget *buildInputBar();
    QWidget *buildMessage(const LumexaMessage &message);
    void rebuildMessages();
    void updateInputHeight();
    QCoro::Task<> sendMessage(QString text);
    QCoro::Task<LumexaMessage> processMessage(QString text);
    QCoro::Task<> scrollToBottom();

    qreal m_width = 0;
    std::function<void()> m_onClose;
    ConnectedServices m_services;
    QList<LumexaMessage> m_messages;
    bool m_isTyping = false;

    LumexaServiceIndicators *m_indicators = nullptr;
    QScrollArea *m_list = nullptr;
    QWidget *m_listContent = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QTextEdit *m_input = nullptr;
    QToolButton *m_sendButton = nullptr;
    QMenu *m_addMenu = nullptr;
    QPropertyAnimation *m_scrollAnimation = nullptr;
};

} // namespace pelorin::shell
