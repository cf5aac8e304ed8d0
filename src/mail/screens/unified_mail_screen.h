#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QStackedWidget;
class QToolButton;

namespace pelorin::mail {

class AccountsDrawer;
class EmailDetailView;
class EmailListModel;
class EmailListView;
class FolderBar;
class PaneDragHandle;
class UnifiedMailState;

/// The unified inbox: an app bar with the folder title, the account filter and the search
/// field; the list beside the detail pane when the screen is at least 800 pixels wide, the
/// list alone (a tap opens the message as a page) when narrower; the folder bar, the compose
/// button and the accounts drawer. Seeded with demonstration data; nothing leaves the screen.
class UnifiedMailScreen : public QWidget
{
    Q_OBJECT

public:
    explicit UnifiedMailScreen(QWidget *parent = nullptr);

    /// True when a screen of the given available width uses the wide layout (800 or more).
    static bool usesWideLayout(int availableWidth);

    UnifiedMailState *state() const { return m_state; }
    bool isWideLayout() const { return m_isWide; }

    QLabel *titleLabel() const { return m_title; }
    QComboBox *accountFilter() const { return m_accountFilter; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *menuButton() const { return m_menuButton; }
    QPushButton *manageAccountsButton() const { return m_manageAccounts; }
    FolderBar *folderBar() const { return m_folderBar; }
    /// The message list of the layout in force.
    EmailListView *messageList() const;
    PaneDragHandle *dragHandle() const { return m_handle; }
    QWidget *listPane() const { return m_listPane; }
    /// The message view in the wide layout's detail pane, or null while none is selected.
    EmailDetailView *detailView() const { return m_detailView; }
    /// The "Select an email to view details" text of the detail pane.
    QLabel *noSelectionLabel() const { return m_noSelection; }
    /// The message opened as a page of its own (narrow layout), or null.
    EmailDetailView *emailPage() const;
    QToolButton *composeButton() const { return m_compose; }
    AccountsDrawer *accountsDrawer() const { return m_drawer; }

    /// Opens the accounts drawer.
    void openAccountsDrawer();
    /// Opens the compose sheet in the mail frame.
    void showComposeModal();
    /// Opens the connect dialog, modal over the whole window; a connected account is appended.
    void showConnectEmailDialog();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildAppBar();
    QWidget *buildWideBody();
    QWidget *buildNarrowBody();
    void applyLayout(bool wide);
    void followFilter();
    void syncAccountFilter();
    void showSelectedEmail();
    void openEmail(const QModelIndex &index);
    void closeEmailPage();
    void placeComposeButton();

    UnifiedMailState *m_state = nullptr;
    EmailListModel *m_model = nullptr;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_home = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_menuButton = nullptr;
    QComboBox *m_accountFilter = nullptr;
    QLineEdit *m_search = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_listPane = nullptr;
    EmailListView *m_wideList = nullptr;
    PaneDragHandle *m_handle = nullptr;
    QStackedWidget *m_detailPane = nullptr;
    QLabel *m_noSelection = nullptr;
    EmailDetailView *m_detailView = nullptr;
    QPushButton *m_manageAccounts = nullptr;
    QLabel *m_narrowTitle = nullptr;
    EmailListView *m_narrowList = nullptr;
    FolderBar *m_folderBar = nullptr;
    QToolButton *m_compose = nullptr;
    AccountsDrawer *m_drawer = nullptr;
    QPointer<EmailDetailView> m_emailPage;
    bool m_isWide = true;
};

} // namespace pelorin::mail
