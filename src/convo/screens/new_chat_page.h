#pragma once

#include "convo/models/chat.h"
#include "global/widgets/panel_dialog.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

namespace pelorin::global {
class TypeAheadField;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

class ChatDialog;

/// Starts a direct conversation: the user searches the other members of the Corvale, picks
/// one, and the dialog closes with the new direct channel.
class NewChatPage : public QWidget
{
    Q_OBJECT

public:
    explicit NewChatPage(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// Opens the page in a dialog over origin's window (inset 100 px, 8 in a narrow window)
    /// and gives the started channel, or none when the user leaves.
    static QCoro::Task<std::optional<Chat>> open(QWidget *origin,
                                                 platform::ProviderContainer &container);
    /// How the dialog takes its place in the window.
    static global::PanelDialog::Sizing placement();

    global::TypeAheadField *searchField() const { return m_search; }
    /// Asks for the direct channel with the user and closes the dialog with it; a failure
    /// shows "Error starting chat: " and the error and keeps the page open.
    QCoro::Task<> startDirectChat(QString userId);

private:
    platform::ProviderContainer &m_container;
    global::TypeAheadField *m_search = nullptr;
};

} // namespace pelorin::convo
