#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QListView;
class QPushButton;

namespace pelorin::global {
class DrawerPanel;
}

namespace pelorin::mail {

class AccountListModel;
class UnifiedMailState;

/// The inbox's accounts drawer: a panel sliding over the left of its host under a dimming
/// scrim, with the "Connected Accounts" header and count, one row per account with its remove
/// button, and "Add Account". Tab goes round the panel's controls only; Escape from any of them
/// or a tap on the scrim closes it.
class AccountsDrawer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 304;

    AccountsDrawer(UnifiedMailState *state, QWidget *host);

    /// Covers the host, shows the panel and focuses the account list; opener (else the control
    /// that held the focus) takes the focus back when the drawer closes.
    void open(QWidget *opener = nullptr);
    /// Hides the drawer, giving the focus back to its opener.
    void dismiss();

    QListView *accountList() const { return m_list; }
    QPushButton *addAccountButton() const { return m_add; }
    /// The chip with the number of accounts ("2 accounts").
    QLabel *countChip() const { return m_count; }

Q_SIGNALS:
    /// "Add Account" was pressed.
    void addAccountRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateCount();
    void updateListHeight();
    void layoutPanel();

    QPointer<UnifiedMailState> m_state;
    AccountListModel *m_model = nullptr;
    global::DrawerPanel *m_panel = nullptr;
    QLabel *m_count = nullptr;
    QListView *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPointer<QWidget> m_opener;
};

} // namespace pelorin::mail
