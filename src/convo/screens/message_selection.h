#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace pelorin::convo {

class MessageActions;
class MessageListView;

/// The selection mode of a conversation: while on, a tap on a message adds it to the selection
/// or takes it out, and the selected messages can be deleted together.
class MessageSelection : public QObject
{
    Q_OBJECT

public:
    /// The red of the delete controls.
    static QColor deleteColor();

    /// host is the screen the delete sheet is shown over.
    MessageSelection(MessageListView *list, MessageActions *actions, QWidget *host);

    bool isOn() const { return m_on; }
    QStringList selectedIds() const { return m_selectedIds; }

    /// Turns the mode on, or off with an empty selection.
    void toggleMode();
    /// Adds a message to the selection, or takes it out.
    void toggle(const QString &messageId);
    /// The sheet that deletes the selected messages for everyone or for the user.
    void confirmDelete();

Q_SIGNALS:
    void modeChanged(bool on);

private:
    void showInList();

    MessageListView *m_list;
    MessageActions *m_actions;
    QWidget *m_host;
    bool m_on = false;
    QStringList m_selectedIds;
};

} // namespace pelorin::convo
