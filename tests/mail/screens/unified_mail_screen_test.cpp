/*
 * Runs the mail program in a window of a chosen size and works it by mouse and keyboard, from the
 * folder list to the account drawer and the compose sheet. Each test opens its own PelorinEmailApp
 * through openApp, so changes to accounts or read marks do not reach the next one. Results are
 * read from the widgets and list models, and in places from the shared state behind them. Window
 * width decides much of the behaviour, so 1280 stands for the wide layout and 700 for the narrow
 * one.
 */
#include "mail/screens/unified_mail_screen.h"

#include "global/widgets/bottom_sheet.h"
#include "global/widgets/control_input.h"
#include "global/widgets/plain_label.h"
#include "mail/models/mail_demo_data.h"
#include "mail/models/unified_mail_state.h"
#include "mail/screens/compose_email_screen.h"
#include "mail/screens/connect_email_account_dialog.h"
#include "mail/screens/email_detail_view.h"
#include "mail/screens/pelorin_email_app.h"
#include "mail/widgets/account_list_delegate.h"
#include "mail/widgets/accounts_drawer.h"
#include "mail/widgets/email_list_model.h"
#include "mail/widgets/email_list_view.h"
#include "mail/widgets/folder_bar.h"
#include "mail/widgets/pane_drag_handle.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace pelorin::mail;
using pelorin::global::BottomSheet;
namespace testing = pelorin::testing;

class UnifiedMailScreenTest : public QObject
{
    Q_OBJECT

private:
    // Returns the window by unique_ptr, so it and its child widgets go when the test ends, also
    // when a failed check returns early.
    static std::unique_ptr<PelorinEmailApp> openApp(QSize size)
    {
        auto app = std::make_unique<PelorinEmailApp>();
        app->resize(size);
        app->show();
        // Only warns, because QVERIFY leaves by a plain return and cannot be used in a function
        // that returns a value.
        if (!QTest::qWaitForWindowExposed(app.get()))
            qWarning("mail window not exposed");
        return app;
    }

    // Reads the subjects from the model attached to the view, in row order, so the result shows
    // what folder, account and search have left over.
    static QStringList listedSubjects(EmailListView *list)
    {
        QStringList subjects;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            subjects.append(
                list->model()->index(row, 0).data(EmailListModel::SubjectRole).toString());
        return subjects;
    }

    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // list itself. The list must already be laid out.
    static void clickRow(QListView *list, int row)
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Sends press, move and release by hand, because the move must carry the held button. The
    // global start is taken once, before the press, so it stays put even if the handle shifts
    // during the drag. With dx -200 the local position goes from (4, 50) to (-196, 50).
    static void dragHandle(QWidget *handle, int dx)
    {
        const QPointF local(4, 50);
        const QPointF global = handle->mapToGlobal(local);
        QMouseEvent press(
            QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(handle, &press);
        // For a move no button has changed, hence NoButton, but the left one is held down. The
        // release below is the reverse: left changed, none held.
        QMouseEvent move(QEvent::MouseMove,
                         local + QPointF(dx, 0),
                         global + QPointF(dx, 0),
                         Qt::NoButton,
                         Qt::LeftButton,
                         {});
        QCoreApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease,
                            local + QPointF(dx, 0),
                            global + QPointF(dx, 0),
                            Qt::LeftButton,
                            Qt::NoButton,
                            {});
        QCoreApplication::sendEvent(handle, &release);
    }

private Q_SLOTS:
    // Enter presses a focused button through the kit's input rule, as in the program.
    void initTestCase() { pelorin::global::ControlInput::install(qApp); }

    // The limit is 800 and belongs to the wide side: 800 is wide with a 300 search field, 799 is
    // narrow with 220.
    void layoutFollowsAvailableWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("searchWidth");
        QTest::newRow("desktop") << 1280 << true << 300;
        QTest::newRow("atThreshold") << 800 << true << 300;
        QTest::newRow("justBelow") << 799 << false << 220;
        QTest::newRow("small") << 600 << false << 220;
    }

    void layoutFollowsAvailableWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(int, searchWidth);
        QCOMPARE(UnifiedMailScreen::usesWideLayout(width), wide);
        const auto app = openApp(QSize(width, 600));
        UnifiedMailScreen *screen = app->home();
        // Confirms that the window really got the asked width and that the screen fills it;
        // otherwise the rows at 799 and 800 would prove nothing.
        QCOMPARE(screen->width(), width);
        QCOMPARE(screen->isWideLayout(), wide);
        // The two buttons stand in for each other: the menu button shows when wide, "Manage
        // Accounts" when narrow.
        QCOMPARE(screen->menuButton()->isVisible(), wide);
        QCOMPARE(screen->manageAccountsButton()->isVisible(), !wide);
        QCOMPARE(screen->dragHandle()->isVisible(), wide);
        QCOMPARE(screen->searchField()->width(), searchWidth);
        QVERIFY(screen->messageList()->isVisible());
    }

    void layoutSwitchesWhenResized()
    {
        const auto app = openApp(QSize(1000, 600));
        UnifiedMailScreen *screen = app->home();
        QVERIFY(screen->isWideLayout());
        // Crosses the limit in both directions on one live window. The layout is polled, since the
        // resize may be handled after the call returns.
        app->resize(700, 600);
        QTRY_VERIFY(!screen->isWideLayout());
        QVERIFY(screen->manageAccountsButton()->isVisible());
        app->resize(900, 600);
        QTRY_VERIFY(screen->isWideLayout());
    }

    void inboxOnOpening()
    {
        const auto app = openApp(QSize(1280, 720));
        UnifiedMailScreen *screen = app->home();
        QCOMPARE(app->title(), QStringLiteral("Pelorin Unified Mail"));
        QCOMPARE(screen->titleLabel()->text(), QStringLiteral("INBOX"));
        EmailListView *list = screen->messageList();
        QCOMPARE(
            listedSubjects(list),
            (QStringList{"New Feature Launch", "Budget Approval", "Meeting Reschedule Request"}));
        // Unread marks by row, in the order of the subjects above: only "Budget Approval" starts
        // as read.
        const QList<bool> unread = {true, false, true};
        for (int row = 0; row < 3; ++row)
            QCOMPARE(list->model()->index(row, 0).data(EmailListModel::IsUnreadRole).toBool(),
                     unread.at(row));
        QVERIFY(screen->noSelectionLabel()->isVisible());
        QCOMPARE(screen->noSelectionLabel()->text(),
                 QStringLiteral("Select an email to view details"));
        QCOMPARE(screen->accountFilter()->currentText(), QStringLiteral("Unified"));
        // "Unified" plus the two demo accounts.
        QCOMPARE(screen->accountFilter()->count(), 3);
    }

    void foldersAndSearch_data()
    {
        // The position of a button in the folder bar: 0 is the inbox, 1 drafts, 4 archived and 5
        // starred.
        QTest::addColumn<int>("folder");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("starred") << 5 << ""
                                 << "STARRED"
                                 << QStringList{"Q4 Campaign Review", "Meeting Reschedule Request"};
        QTest::newRow("archivedEmpty") << 4 << ""
                                       << "ARCHIVED" << QStringList{};
        // Case is ignored, and the subject is not the only text searched: "New Feature Launch" has
        // no "team" in it, but its sender is "Product Team". The next row finds another message
        // for the same word, so the search stays within the open folder.
        QTest::newRow("inboxTeam") << 0 << "TeAm"
                                   << "INBOX" << QStringList{"New Feature Launch"};
        QTest::newRow("draftTeam") << 1 << "team"
                                   << "DRAFT" << QStringList{"Team Outing This Friday"};
        // The typed text is not trimmed: the subject ends in "Launch", so "launch " with its space
        // finds nothing.
        QTest::newRow("trailingSpace") << 0 << "launch "
                                       << "INBOX" << QStringList{};
    }

    void foldersAndSearch()
    {
        QFETCH(int, folder);
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QStringList, expected);
        const auto app = openApp(QSize(1280, 720));
        UnifiedMailScreen *screen = app->home();
        QTest::mouseClick(screen->folderBar()->items().at(folder), Qt::LeftButton);
        QTest::keyClicks(screen->searchField(), typed);
        QCOMPARE(screen->titleLabel()->text(), title);
        EmailListView *list = screen->messageList();
        QCOMPARE(listedSubjects(list), expected);
        // The empty label must show exactly when no row is left. Its text is checked in both
        // cases, as it is set even while hidden.
        QCOMPARE(list->emptyLabel()->isVisible(), expected.isEmpty());
        QCOMPARE(list->emptyLabel()->text(), QStringLiteral("No emails found."));
    }

    void accountFilterByKeyboard()
    {
        const auto app = openApp(QSize(1280, 720));
        UnifiedMailScreen *screen = app->home();
        QComboBox *filter = screen->accountFilter();
        filter->setFocus();
        // The filter starts on "Unified", so the first Down reaches account 0 and the second
        // account 1. Both the box and the shared state must follow.
        QTest::keyClick(filter, Qt::Key_Down);
        QTest::keyClick(filter, Qt::Key_Down);
        QCOMPARE(filter->currentText(), demoEmailAccounts().at(1).name);
        QCOMPARE(screen->state()->selectedAccount(), demoEmailAccounts().at(1).name);
        QCOMPARE(listedSubjects(screen->messageList()), QStringList{"Meeting Reschedule Request"});
    }

    void wideTapMarksReadAndShowsMessage()
    {
        const auto app = openApp(QSize(1280, 720));
        UnifiedMailScreen *screen = app->home();
        EmailListView *list = screen->messageList();
        clickRow(list, 0);
        // In the wide layout a click selects the message and marks it read at once.
        QVERIFY(!list->model()->index(0, 0).data(EmailListModel::IsUnreadRole).toBool());
        QVERIFY(screen->detailView());
        QCOMPARE(screen->detailView()->email().subject, QStringLiteral("New Feature Launch"));
        QVERIFY(screen->detailView()->isVisible());
        QVERIFY(!screen->detailView()->appBar());
        QVERIFY(!screen->emailPage());

        // Changing the folder refills the list but keeps the open message, although the new folder
        // does not list it.
        QTest::mouseClick(screen->folderBar()->items().at(2), Qt::LeftButton);
        QCOMPARE(listedSubjects(list), QStringList{"Q4 Campaign Review"});
        QCOMPARE(screen->detailView()->email().subject, QStringLiteral("New Feature Launch"));
    }

    // When narrow, a click opens a page over the list and leaves the selection in the state empty.
    // The message therefore stays unread, unlike in the wide layout, and must still be unread
    // after going back.
    void narrowTapOpensPageAndKeepsUnread()
    {
        const auto app = openApp(QSize(700, 600));
        UnifiedMailScreen *screen = app->home();
        EmailListView *list = screen->messageList();
        clickRow(list, 0);
        EmailDetailView *page = screen->emailPage();
        QVERIFY(page);
        QVERIFY(page->isVisible());
        QVERIFY(page->appBar());
        QVERIFY(!list->isVisible());
        QVERIFY(!screen->state()->selectedEmail());

        auto *back = page->findChild<QToolButton *>(QStringLiteral("backButton"));
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton);
        // The page pointer is null right after the click, while the list may need a moment to show
        // again and is polled.
        QVERIFY(!screen->emailPage());
        QTRY_VERIFY(list->isVisible());
        QVERIFY(list->model()->index(0, 0).data(EmailListModel::IsUnreadRole).toBool());
    }

    void narrowPageClosesWithEscape()
    {
        const auto app = openApp(QSize(700, 600));
        UnifiedMailScreen *screen = app->home();
        EmailListView *list = screen->messageList();
        list->setFocus();
        // Makes the third row current without a click, so that Enter alone opens the page.
        list->setCurrentIndex(list->model()->index(2, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(screen->emailPage());
        QCOMPARE(screen->emailPage()->email().subject,
                 QStringLiteral("Meeting Reschedule Request"));
        // Sent to a button inside the page, so Escape has to work from a child of the page that
        // has the focus.
        QTest::keyClick(screen->emailPage()->findChild<QToolButton *>(QStringLiteral("backButton")),
                        Qt::Key_Escape);
        QVERIFY(!screen->emailPage());
    }

    // The list starts at 320 and is held between 200 and 500: 320 - 200 = 120 is raised to 200,
    // 320 + 300 = 620 is cut to 500, and 320 + 50 = 370 is kept.
    void dragHandleResizesList_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("expected");
        QTest::newRow("leftTwoHundred") << -200 << 200;
        QTest::newRow("rightThreeHundred") << 300 << 500;
        QTest::newRow("rightFifty") << 50 << 370;
    }

    void dragHandleResizesList()
    {
        QFETCH(int, dx);
        QFETCH(int, expected);
        const auto app = openApp(QSize(1280, 720));
        UnifiedMailScreen *screen = app->home();
        // The rows count from this starting width, so a new default would need new expected
        // values.
        QCOMPARE(screen->listPane()->width(), 320);
        dragHandle(screen->dragHandle(), dx);
        QCOMPARE(screen->listPane()->width(), expected);
    }

    void drawerListsAndRemovesAccounts()
    {
        const auto app = openApp(QSize(1280, 720));
        UnifiedMailScreen *screen = app->home();
        QTest::mouseClick(screen->menuButton(), Qt::LeftButton);
        AccountsDrawer *drawer = screen->accountsDrawer();
        QVERIFY(drawer->isVisible());
        QCOMPARE(drawer->countChip()->text(), QStringLiteral("2 accounts"));
        QListView *accounts = drawer->accountList();
        QCOMPARE(accounts->model()->rowCount(), 2);
        QCOMPARE(accounts->model()->index(0, 0).data().toString(), QStringLiteral("Pelorin Team"));

        // Taken while both accounts are listed. The crosses are painted by the delegate, so their
        // place is worked out from the row rectangle.
        const QRect row = accounts->visualRect(accounts->model()->index(0, 0));
        // Pressed on the name and let go on the cross: the cross was not clicked.
        QTest::mousePress(
            accounts->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 80, row.center().y()));
        QTest::mouseRelease(accounts->viewport(),
                            Qt::LeftButton,
                            {},
                            AccountListDelegate::closeButtonRect(row).center());
        QCOMPARE(drawer->countChip()->text(), QStringLiteral("2 accounts"));
        QTest::mouseClick(accounts->viewport(),
                          Qt::LeftButton,
                          {},
                          AccountListDelegate::closeButtonRect(row).center());
        QCOMPARE(drawer->countChip()->text(), QStringLiteral("1 accounts"));
        // "Unified" and the one account left, which moves up to index 1.
        QCOMPARE(screen->accountFilter()->count(), 2);
        QCOMPARE(screen->accountFilter()->itemText(1), demoEmailAccounts().at(1).name);
        // Removing an account does not take this message out of the unified inbox.
        QVERIFY(
            listedSubjects(screen->messageList()).contains(QStringLiteral("New Feature Launch")));

        QTest::keyClick(accounts, Qt::Key_Escape);
        QVERIFY(!drawer->isVisible());
    }

    // A double click on the first account's cross: the second account slides up under the
    // pointer between the presses, and stays.
    void aDoubleClickOnACrossRemovesOneAccount()
    {
        const auto app = openApp(QSize(1280, 720));
        UnifiedMailScreen *screen = app->home();
        testing::holdClickOn(screen->menuButton());
        AccountsDrawer *drawer = screen->accountsDrawer();
        QTRY_VERIFY(drawer->isVisible());
        QListView *accounts = drawer->accountList();
        QCOMPARE(accounts->model()->rowCount(), 2);
        const QRect row = accounts->visualRect(accounts->model()->index(0, 0));
        // The point is worked out before the first press and used for both. One account left shows
        // that the second press removed nothing, and the name below shows which account stayed.
        testing::holdDoubleClickOn(accounts->viewport(),
                                   AccountListDelegate::closeButtonRect(row).center());
        QCOMPARE(drawer->countChip()->text(), QStringLiteral("1 accounts"));
        QCOMPARE(accounts->model()->index(0, 0).data().toString(), demoEmailAccounts().at(1).name);
    }

    // From the keyboard alone: the menu button opens the drawer with the accounts list holding
    // the focus, the arrows choose an account, Tab reaches its remove cross (a named button)
    // and Enter presses it; Tab from the cross goes on out of the list.
    void accountRemoveReachedByTab()
    {
        const auto app = openApp(QSize(1280, 720));
        // Without an active window QApplication::focusWidget() gives null, and the focus checks
        // below would fail.
        app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.get()));
        UnifiedMailScreen *screen = app->home();
        // Asks anew at every call, because the focus moves with each key; a stored pointer would
        // go stale and could dangle once a cross is removed.
        const auto focused = [] {
            return QApplication::focusWidget();
        };
        const auto focusedName = [&] {
            return focused() ? focused()->accessibleName() : QString();
        };
        // Bounded, so a menu button that Tab cannot reach fails the check below instead of looping
        // for ever.
        for (int step = 0; step < 40 && focused() != screen->menuButton(); ++step)
            testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focused(), screen->menuButton());
        testing::tapKey(Qt::Key_Space);
        AccountsDrawer *drawer = screen->accountsDrawer();
        QTRY_VERIFY(drawer->isVisible());
        QListView *accounts = drawer->accountList();
        QCOMPARE(focused(), accounts);
        testing::tapKey(Qt::Key_Down);
        // One Down ends on row 1, so the list has to open with row 0 as the current one.
        QCOMPARE(accounts->currentIndex().row(), 1);
        QVERIFY(accounts->currentIndex()
                    .data(Qt::AccessibleDescriptionRole)
                    .toString()
                    .contains(QStringLiteral("Tab reaches Remove")));

        // The cross belongs to the current row, here row 1, so its name carries the email of the
        // second account.
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Remove ") + demoEmailAccounts().at(1).email);
        testing::tapKey(Qt::Key_Return);
        QCOMPARE(drawer->countChip()->text(), QStringLiteral("1 accounts"));
        QCOMPARE(accounts->model()->index(0, 0).data().toString(), demoEmailAccounts().at(0).name);
        // The focus must return to the list when the pressed cross goes away, or the next Tab
        // would start from somewhere else.
        QCOMPARE(focused(), accounts);

        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Remove ") + demoEmailAccounts().at(0).email);
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focused(), drawer->addAccountButton());
        // Walking past the cross with Tab must not press it, so the count is still 1.
        QCOMPARE(drawer->countChip()->text(), QStringLiteral("1 accounts"));
    }

    // Closed by Escape or a tap on the dimming, the drawer gives the focus back to the button
    // that opened it (the menu button when wide, "Manage Accounts" when narrow), clicked or
    // pressed from the keyboard.
    void drawerGivesTheFocusBackToItsOpener_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("wide, click, Escape") << QSize(1280, 720) << true << true;
        QTest::newRow("wide, Space, Escape") << QSize(1280, 720) << false << true;
        QTest::newRow("wide, Space, tap outside") << QSize(1280, 720) << false << false;
        QTest::newRow("narrow, Space, Escape") << QSize(700, 600) << false << true;
    }

    // Opens the drawer from the button that fits the layout, closes it in the way the row asks,
    // and then expects the focus on that same button. No wait is used, so both moves of the focus
    // must be done when the input call returns.
    void drawerGivesTheFocusBackToItsOpener()
    {
        QFETCH(QSize, size);
        QFETCH(bool, byClick);
        QFETCH(bool, byEscape);
        const auto app = openApp(size);
        app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.get()));
        UnifiedMailScreen *screen = app->home();
        // The cast gives both branches the common type QWidget, which the conditional needs when
        // the button types differ.
        QWidget *opener = screen->menuButton()->isVisible()
                              ? static_cast<QWidget *>(screen->menuButton())
                              : screen->manageAccountsButton();
        QVERIFY(opener->isVisible());
        if (byClick) {
            testing::clickOn(opener);
        } else {
            opener->setFocus(Qt::TabFocusReason);
            testing::tapKey(Qt::Key_Space);
        }
        AccountsDrawer *drawer = screen->accountsDrawer();
        QVERIFY(drawer->isVisible());
        QCOMPARE(QApplication::focusWidget(), drawer->accountList());
        if (byEscape)
            testing::tapKey(Qt::Key_Escape);
        else
            testing::clickAt(app.get(), QPoint(app->width() - 20, app->height() / 2));
        QVERIFY(!drawer->isVisible());
        QWidget *focused = QApplication::focusWidget();
        // On failure the message names the class and accessible name of the widget holding the
        // focus, or "nothing" when none has it.
        QVERIFY2(focused == opener,
                 qPrintable(QStringLiteral("the focus is on %1 \"%2\"")
                                .arg(focused ? focused->metaObject()->className() : "nothing",
                                     focused ? focused->accessibleName() : QString())));
    }

    void removingFilteredAccountReturnsToUnified()
    {
        const auto app = openApp(QSize(700, 600));
        UnifiedMailScreen *screen = app->home();
        const QString personal = demoEmailAccounts().at(1).name;
        // Set through the state and not the box, so the next check also shows that the box follows
        // the state.
        screen->state()->setSelectedAccount(personal);
        QCOMPARE(screen->accountFilter()->currentText(), personal);
        QTest::mouseClick(screen->manageAccountsButton(), Qt::LeftButton);
        QListView *accounts = screen->accountsDrawer()->accountList();
        // Row 1 is the account being filtered by. Delete acts on the current row, so it must be
        // set first.
        accounts->setCurrentIndex(accounts->model()->index(1, 0));
        QTest::keyClick(accounts, Qt::Key_Delete);
        QCOMPARE(screen->accountFilter()->currentText(), QStringLiteral("Unified"));
        QCOMPARE(screen->accountFilter()->count(), 2);
        // All three inbox messages are back, including the one listed under the removed account:
        // removing an account keeps its messages.
        QCOMPARE(listedSubjects(screen->messageList()).size(), 3);
    }

    void connectedAccountJoinsDrawerAndFilter()
    {
        const auto app = openApp(QSize(1280, 720));
        UnifiedMailScreen *screen = app->home();
        screen->openAccountsDrawer();
        AccountsDrawer *drawer = screen->accountsDrawer();
        QTest::mouseClick(drawer->addAccountButton(), Qt::LeftButton);
        // The dialog is found among the children of the app window, so it has to be parented
        // somewhere below it.
        auto *dialog = app->findChild<ConnectEmailAccountDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        // Drawn in the window and dimming the whole of it, the mail frame's top bar included.
        QVERIFY(!dialog->isWindow());
        QCOMPARE(dialog->geometry(), dialog->window()->rect());
        QTest::keyClicks(dialog->nameField(), QStringLiteral("Side Project"));
        QTest::keyClicks(dialog->emailField(), QStringLiteral("me@side.example"));
        QTest::keyClicks(dialog->passwordField(), QStringLiteral("secret"));
        // The dialog is deleted after a successful connection; waiting for null makes the checks
        // below run with it gone.
        QPointer<ConnectEmailAccountDialog> guard(dialog);
        QTest::mouseClick(dialog->connectButton(), Qt::LeftButton);
        QTRY_VERIFY(guard.isNull());

        QVERIFY(drawer->isVisible());
        QCOMPARE(drawer->countChip()->text(), QStringLiteral("3 accounts"));
        // A new account goes to the end: index 2 in the drawer after the two demo accounts, and
        // last in the filter.
        QCOMPARE(drawer->accountList()->model()->index(2, 0).data().toString(),
                 QStringLiteral("Side Project"));
        QComboBox *filter = screen->accountFilter();
        QCOMPARE(filter->itemText(filter->count() - 1), QStringLiteral("Side Project"));
        screen->state()->setSelectedAccount(QStringLiteral("Side Project"));
        // No message belongs to the new account, so filtering by it leaves the list empty.
        QVERIFY(screen->messageList()->emptyLabel()->isVisible());
    }

    void composeSendsConfirmationOnly()
    {
        const auto app = openApp(QSize(1280, 720));
        UnifiedMailScreen *screen = app->home();
        QTest::mouseClick(screen->composeButton(), Qt::LeftButton);
        auto *sheet = app->findChild<BottomSheet *>();
        QVERIFY(sheet);
        auto *compose = qobject_cast<ComposeEmailScreen *>(sheet->content());
        QVERIFY(compose);
        QTest::keyClicks(compose->toField(), QStringLiteral("ana@example.com"));
        QTest::keyClicks(compose->subjectField(), QStringLiteral("Hello"));
        QTest::mouseClick(compose->sendButton(), Qt::LeftButton);
        QCOMPARE(app->currentMessage(), QStringLiteral("Email sent!"));
        QVERIFY(sheet->isClosing());

        // Sending only confirms and stores nothing: this folder still lists its single message and
        // the state still has its 6 emails.
        QTest::mouseClick(screen->folderBar()->items().at(2), Qt::LeftButton);
        QCOMPARE(listedSubjects(screen->messageList()), QStringList{"Q4 Campaign Review"});
        QCOMPARE(screen->state()->emails().size(), 6);
    }
};

QTEST_MAIN(UnifiedMailScreenTest)
#include "unified_mail_screen_test.moc"
