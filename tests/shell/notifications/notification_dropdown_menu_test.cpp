/*
 * Runs the notification bell and its menu against a fake backend whose list really changes when a
 * mark call succeeds. Each test fills the fixture's list, shows the bell, which loads it once,
 * then opens the menu, which loads it again. From there the tests act on the menu and compare
 * three things: the signals for shown and finished menus, the number of requests the backend
 * received, and the badge. Choosing a filter or marking everything read leads to a new menu, while
 * choosing one notification, a failed mark call or Escape leaves it closed. The remaining tests
 * check the badge text and the glyph for each verb.
 */
#include "shell/notifications/notification_dropdown_menu.h"

#include "global/services/notification_notifier.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"
#include "shell/notifications/notification_list_model.h"
#include "shell/notifications/notification_menu_item.h"
#include "shell/notifications/notification_menu_popup.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using pelorin::global::notificationProvider;
using pelorin::shell::NotificationDropdownMenu;
using pelorin::shell::NotificationListModel;
using pelorin::shell::NotificationMenuItem;
using pelorin::shell::NotificationMenuPopup;
using pelorin::testing::RecordedRequest;
using pelorin::testing::Reply;
using pelorin::testing::TestEnvironment;
using pelorin::testing::waitForTask;

namespace {

// Both the handlers and the request counts use this path, and the mark paths are built by
// appending to it, so the closing slash matters.
const QString listPath = QStringLiteral("/notification/notifications/");

// Builds one backend item whose target fields derive from the id: id "a" gives the target "Target
// of a" and the target id "t-a". Tests can therefore check a row's target without setting it.
QJsonObject notification(const QString &id, const QString &actor, const QString &verb, bool read)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("actor"), actor},
                       {QStringLiteral("verb"), verb},
                       {QStringLiteral("target"), QStringLiteral("Target of ") + id},
                       {QStringLiteral("target_ct"), QStringLiteral("task")},
                       {QStringLiteral("target_id"), QStringLiteral("t-") + id},
                       {QStringLiteral("read"), read}};
}

/// A signed-in environment whose backend keeps a notification list the mark calls change.
struct Fixture
{
    Fixture()
    {
        env.storeToken(QStringLiteral("tok"));
        // The handlers capture copies of the shared pointers, not this fixture. They see later
        // changes to the array and the status, and both stay alive as long as a handler does.
        auto items = list;
        auto status = markStatus;
        // The array is read at request time, so a list filled after construction, or changed by a
        // mark call, is what the next load returns.
        env.backend.on(QStringLiteral("GET"), listPath, [items](const RecordedRequest &) {
            return Reply::json(200, *items);
        });
        env.backend.on(QStringLiteral("POST"),
                       listPath + QStringLiteral(":id/mark_read/"),
                       [items, status](const RecordedRequest &request) {
                           // The status is checked before anything changes, so a failed call
                           // leaves the items unread, as the failure test expects.
                           if (*status != 200)
                               return Reply::detail(*status, QStringLiteral("no"));
                           for (qsizetype i = 0; i < items->size(); ++i) {
                               // toObject() gives a copy, so the changed item has to be put back
                               // with replace() or the list would stay as it was.
                               QJsonObject item = items->at(i).toObject();
                               if (item.value(QStringLiteral("id")).toString()
                                   == request.pathParam(QStringLiteral("id"))) {
                                   item.insert(QStringLiteral("read"), true);
                                   items->replace(i, item);
                               }
                           }
                           return Reply::json(200, QJsonObject{});
                       });
        env.backend.on(QStringLiteral("POST"),
                       listPath + QStringLiteral("mark_all_read/"),
                       [items, status](const RecordedRequest &) {
                           if (*status != 200)
                               return Reply::detail(*status, QStringLiteral("no"));
                           // The same steps as for a single mark, but without comparing ids, so
                           // every item ends up read.
                           for (qsizetype i = 0; i < items->size(); ++i) {
                               QJsonObject item = items->at(i).toObject();
                               item.insert(QStringLiteral("read"), true);
                               items->replace(i, item);
                           }
                           return Reply::json(200, QJsonObject{});
                       });
    }

    /// The bell in a shown window, after its first load.
    NotificationDropdownMenu *showBell()
    {
        host = std::make_unique<QWidget>();
        host->resize(400, 200);
        // The host window owns the bell as its Qt parent, so the raw pointer is not deleted by
        // hand.
        bell = new NotificationDropdownMenu(*env.container, host.get());
        bell->move(340, 10);
        host->show();
        // Waits for the load to finish, so callers can read the badge straight away and take
        // request counts that already include it.
        waitForTask(env.container->notifier(notificationProvider).load());
        return bell;
    }

    /// Presses the bell and waits for the menu.
    NotificationMenuPopup *openMenu()
    {
        // The spy has to exist before the click. wait() only reports a signal that arrives while
        // it is waiting, which works because the menu appears after the list has been requested
        // again, not inside click().
        QSignalSpy shown(bell, &NotificationDropdownMenu::menuShown);
        bell->bellButton()->click();
        // Gives null after five seconds without a menu, so callers check the result before using
        // it.
        if (!shown.wait(5000))
            return nullptr;
        return bell->menu();
    }

    // Counts every load of the list since the fixture was built, including the one in showBell().
    // Tests therefore compare against a count taken earlier rather than a fixed number.
    int listRequests() const
    {
        return int(env.backend.requestsTo(QStringLiteral("GET"), listPath).size());
    }

    // Declared before host so that it is destroyed after it: the bell inside host was given a
    // reference to this environment's container.
    TestEnvironment env;
    // Tests change the array behind the pointer, as in *fixture.list = ..., and must not assign a
    // new pointer, since the handlers would keep serving the old array.
    std::shared_ptr<QJsonArray> list = std::make_shared<QJsonArray>();
    // The status that both mark handlers answer with. Loading the list ignores it, so a menu can
    // still open while marking fails.
    std::shared_ptr<int> markStatus = std::make_shared<int>(200);
    std::unique_ptr<QWidget> host;
    // Null until showBell() has run; afterwards it lives as long as host.
    NotificationDropdownMenu *bell = nullptr;
};

/// The entries' texts followed by the listed notifications' titles.
QStringList entryTexts(const NotificationMenuPopup *popup)
{
    QStringList texts;
    for (const NotificationMenuItem *item : popup->entries())
        texts.append(item->text());
    // Entries are widgets of their own while notifications are rows of a list model, so the two
    // are joined here to compare the menu from top to bottom.
    return texts + popup->notificationTitles();
}

/// The row of the notification whose title is title, or -1.
int rowOf(const NotificationMenuPopup *popup, const QString &title)
{
    return int(popup->notificationTitles().indexOf(title));
}

bool isUnreadRow(const NotificationMenuPopup *popup, int row)
{
    return popup->notificationModel()->index(row).data(NotificationListModel::UnreadRole).toBool();
}

// Bold type marks the active filter, so this tells which filter a menu was opened with.
bool isBold(const NotificationMenuItem *item)
{
    const auto *title = item->findChild<QLabel *>(QStringLiteral("title"));
    return title && title->font().bold();
}

} // namespace

// Qt Test runs these slots in the order declared, initTestCase() once before the others. Each
// _data slot supplies the rows for the test of the same name.
class NotificationDropdownMenuTest : public QObject
{
    Q_OBJECT

private slots:
    // Keys reach the controls as in the program, whose theme makes Enter press a focused button.
    void initTestCase()
    {
        // QTEST_MAIN creates a QApplication when widgets are used, so the cast gives the
        // application object that the theme is applied to.
        pelorin::global::Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }
    void badgeShowsUnreadCount_data();
    void badgeShowsUnreadCount();
    void bellIsNamedAndTipped();
    void menuListsFiltersThenNotifications();
    void choosingFilterReloadsAndReopens();
    void readFilterWithoutReadShowsNoNotifications();
    void choosingNotificationMarksItReadAndStaysClosed();
    void markAllReadReopensWithEverythingRead();
    void failedMarkAllReadDoesNotReopen();
    void dismissingDoesNothing();
    void glyphFollowsVerb_data();
    void glyphFollowsVerb();
};

void NotificationDropdownMenuTest::badgeShowsUnreadCount_data()
{
    QTest::addColumn<int>("unread");
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("badge");

    // 99 is the highest count shown as a number; from 100 on the badge reads "99+".
    QTest::newRow("hundredShows99Plus") << 100 << 0 << QStringLiteral("99+");
    // The three read items must not count: all 102 together would show "99+".
    QTest::newRow("ninetyNineShows99") << 99 << 3 << QStringLiteral("99");
    QTest::newRow("oneShows1") << 1 << 1 << QStringLiteral("1");
    QTest::newRow("onlyReadShowsNone") << 0 << 4 << QString();
    QTest::newRow("emptyShowsNone") << 0 << 0 << QString();
}

void NotificationDropdownMenuTest::badgeShowsUnreadCount()
{
    QFETCH(int, unread);
    QFETCH(int, read);
    QFETCH(QString, badge);

    Fixture fixture;
    for (int i = 0; i < unread + read; ++i) {
        // The first items are unread and the rest read. With 99 and 3, ids 0 to 98 are unread and
        // 99 to 101 are read.
        fixture.list->append(notification(
            QString::number(i), QStringLiteral("Ana"), QStringLiteral("liked"), i >= unread));
    }
    NotificationDropdownMenu *bell = fixture.showBell();
    QCOMPARE(bell->badge(), badge);
    // The static function must agree with the bell, which got its count from the loaded list.
    QCOMPARE(NotificationDropdownMenu::badgeText(unread), badge);
    auto *badgeLabel = bell->findChild<QLabel *>(QStringLiteral("notificationBadge"));
    QVERIFY(badgeLabel);
    // isVisible() is true only if the parents are shown as well, which showBell() has taken care
    // of.
    QCOMPARE(badgeLabel->isVisible(), !badge.isEmpty());
    // The drawn count is part of the bell's description.
    QCOMPARE(bell->bellButton()->accessibleDescription(),
             badge.isEmpty() ? QString() : badge + QStringLiteral(" unread"));
    if (!badge.isEmpty()) {
        // At least 16 x 16, reaching past the bell's top-right corner.
        QVERIFY(badgeLabel->width() >= 16 && badgeLabel->height() >= 16);
        const QRect button = bell->bellButton()->geometry();
        // QRect::right() is left + width - 1 on both sides, so the badge sticks out by exactly two
        // pixels to the right, and by two above.
        QCOMPARE(badgeLabel->geometry().right(), button.right() + 2);
        QCOMPARE(badgeLabel->geometry().top(), button.top() - 2);
    }
}

void NotificationDropdownMenuTest::bellIsNamedAndTipped()
{
    Fixture fixture;
    NotificationDropdownMenu *bell = fixture.showBell();
    QCOMPARE(bell->bellButton()->toolTip(), QStringLiteral("Notifications"));
    QCOMPARE(bell->bellButton()->accessibleName(), QStringLiteral("Notifications"));
    // Without Tab focus the bell could not be reached from the keyboard, and the Enter check below
    // would not reflect real use.
    QVERIFY(bell->bellButton()->focusPolicy() & Qt::TabFocus);
    // Enter opens the menu as a click does.
    QSignalSpy shown(bell, &NotificationDropdownMenu::menuShown);
    QTest::keyClick(bell->bellButton(), Qt::Key_Return);
    QVERIFY(shown.wait(5000));
    bell->menu()->close();
}

void NotificationDropdownMenuTest::menuListsFiltersThenNotifications()
{
    Fixture fixture;
    *fixture.list = QJsonArray{
        notification(
            QStringLiteral("a"), QStringLiteral("Ana"), QStringLiteral("commented on"), false),
        notification(
            QStringLiteral("b"), QStringLiteral("Bo"), QStringLiteral("added you to"), true),
    };
    fixture.showBell();
    // Taken after showBell(), so its first load is already counted and only the opening adds to
    // it.
    const int before = fixture.listRequests();
    NotificationMenuPopup *popup = fixture.openMenu();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    // Every opening asks for the list again.
    QCOMPARE(fixture.listRequests(), before + 1);
    // The whole list is compared, so the order counts too: three filters, the mark entry, then the
    // notifications in backend order.
    QCOMPARE(
        entryTexts(popup),
        (QStringList{
            "ALL", "UNREAD", "READ", "Mark all as read", "Ana commented on", "Bo added you to"}));
    const QList<NotificationMenuItem *> entries = popup->entries();
    // ALL is the filter in force before one is chosen, so it alone is bold.
    QVERIFY(isBold(entries.at(0)));
    QVERIFY(!isBold(entries.at(1)));
    QVERIFY(!isBold(entries.at(2)));
    QVERIFY(!isBold(entries.at(3)));
    // Only Ana's item was sent as unread; Bo's was sent as read.
    QVERIFY(isUnreadRow(popup, 0));
    QVERIFY(!isUnreadRow(popup, 1));
    const QModelIndex first = popup->notificationModel()->index(0);
    QCOMPARE(first.data(NotificationListModel::TargetRole).toString(),
             QStringLiteral("Target of a"));
    QCOMPARE(first.data(NotificationListModel::GlyphRole).toString(),
             QStringLiteral("comment-alert-outline"));
    // The drawn texts are the row's accessible name and description.
    QCOMPARE(first.data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Ana commented on, unread"));
    QCOMPARE(first.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Target of a"));
    // Entries and list rows share one height, so the menu looks like a single list although it is
    // made of two kinds of parts.
    for (const NotificationMenuItem *item : entries)
        QCOMPARE(item->height(), NotificationMenuItem::rowHeight);
    QCOMPARE(popup->notificationList()->visualRect(first).height(),
             NotificationMenuItem::rowHeight);
    // Two rows fit: no scroll bar.
    QVERIFY(!popup->notificationList()->verticalScrollBar()->isVisible());
    // The keyboard starts on the active filter.
    QCOMPARE(popup->focusWidget(), entries.at(0));
    popup->close();
}

void NotificationDropdownMenuTest::choosingFilterReloadsAndReopens()
{
    Fixture fixture;
    *fixture.list = QJsonArray{
        notification(QStringLiteral("a"), QStringLiteral("Ana"), QStringLiteral("liked"), false),
        notification(QStringLiteral("b"), QStringLiteral("Bo"), QStringLiteral("liked"), true),
        notification(QStringLiteral("c"), QStringLiteral("Cy"), QStringLiteral("liked"), false),
    };
    fixture.showBell();
    NotificationMenuPopup *first = fixture.openMenu();
    QVERIFY(first);
    // Both the load in showBell() and the one for the first menu are included, so what follows
    // measures the filter choice alone.
    const int before = fixture.listRequests();

    // Created after the first menu opened, so it can only catch the reopening.
    QSignalSpy shown(fixture.bell, &NotificationDropdownMenu::menuShown);
    // Turns null if the first menu is deleted, which allows the check below to tell a new menu
    // from a reused address.
    const QPointer<NotificationMenuPopup> firstGuard(first);
    first->entry(QStringLiteral("UNREAD"))->click();
    // The old menu closes within the click itself, before the new list has arrived.
    QVERIFY(!first->isVisible());
    QVERIFY(shown.wait(5000));
    NotificationMenuPopup *second = fixture.bell->menu();
    // A new menu (the closed one may be gone and its address reused).
    QVERIFY(second && (!firstGuard || second != first));
    // Choosing a filter costs one request in total: the reload also serves as the load for the new
    // menu.
    QCOMPARE(fixture.listRequests(), before + 1);
    // Bo's read item is gone, and the two unread ones keep their order.
    QCOMPARE(entryTexts(second),
             (QStringList{"ALL", "UNREAD", "READ", "Mark all as read", "Ana liked", "Cy liked"}));
    QVERIFY(!isBold(second->entry(QStringLiteral("ALL"))));
    QVERIFY(isBold(second->entry(QStringLiteral("UNREAD"))));
    second->close();
}

void NotificationDropdownMenuTest::readFilterWithoutReadShowsNoNotifications()
{
    Fixture fixture;
    *fixture.list = QJsonArray{
        notification(QStringLiteral("a"), QStringLiteral("Ana"), QStringLiteral("liked"), false)};
    fixture.showBell();
    NotificationMenuPopup *first = fixture.openMenu();
    QVERIFY(first);
    QSignalSpy shown(fixture.bell, &NotificationDropdownMenu::menuShown);
    first->entry(QStringLiteral("READ"))->click();
    QVERIFY(shown.wait(5000));
    NotificationMenuPopup *second = fixture.bell->menu();
    // The only item is unread, so the filter leaves nothing and a placeholder entry takes the
    // place of the rows.
    QCOMPARE(entryTexts(second),
             (QStringList{"ALL", "UNREAD", "READ", "Mark all as read", "No notifications"}));
    // The placeholder is an entry like the filters, so it has to be disabled or it could be
    // chosen.
    QVERIFY(!second->entry(QStringLiteral("No notifications"))->isEnabled());
    second->close();
}

void NotificationDropdownMenuTest::choosingNotificationMarksItReadAndStaysClosed()
{
    Fixture fixture;
    *fixture.list = QJsonArray{
        notification(QStringLiteral("a"), QStringLiteral("Ana"), QStringLiteral("liked"), false),
        notification(QStringLiteral("b"), QStringLiteral("Bo"), QStringLiteral("liked"), false),
    };
    NotificationDropdownMenu *bell = fixture.showBell();
    QCOMPARE(bell->badge(), QStringLiteral("2"));
    NotificationMenuPopup *popup = fixture.openMenu();
    QVERIFY(popup);
    // Set up after the menu opened, so a count of zero later means that no second menu was shown.
    QSignalSpy shown(bell, &NotificationDropdownMenu::menuShown);
    QSignalSpy finished(bell, &NotificationDropdownMenu::menuFinished);
    QListView *list = popup->notificationList();
    // The keyboard starts on the active filter, so the list needs the focus before Enter can
    // choose a row.
    list->setFocus();
    // The row is looked up by title, so the test does not depend on where the notification stands
    // in the list.
    list->setCurrentIndex(
        popup->notificationModel()->index(rowOf(popup, QStringLiteral("Bo liked"))));
    QTest::keyClick(list, Qt::Key_Return);
    // Waiting for the end of the whole action, not just for the menu to close, lets the request
    // and the badge be checked right after.
    QVERIFY(finished.wait(5000));
    QCOMPARE(shown.size(), 0);
    // The chosen notification's id is part of the path, so this proves that Bo's item was marked
    // and not Ana's.
    const auto marks = fixture.env.backend.requestsTo(QStringLiteral("POST"),
                                                      listPath + QStringLiteral("b/mark_read/"));
    QCOMPARE(marks.size(), 1);
    // One of the two unread items is now read, so the badge drops from 2 to 1.
    QCOMPARE(bell->badge(), QStringLiteral("1"));
}

void NotificationDropdownMenuTest::markAllReadReopensWithEverythingRead()
{
    Fixture fixture;
    *fixture.list = QJsonArray{
        notification(QStringLiteral("a"), QStringLiteral("Ana"), QStringLiteral("liked"), false),
        notification(QStringLiteral("b"), QStringLiteral("Bo"), QStringLiteral("liked"), false),
    };
    NotificationDropdownMenu *bell = fixture.showBell();
    NotificationMenuPopup *popup = fixture.openMenu();
    QVERIFY(popup);
    // Taken with the menu open, so the one extra load expected below belongs to the reopening.
    const int before = fixture.listRequests();
    QSignalSpy shown(bell, &NotificationDropdownMenu::menuShown);
    popup->entry(QStringLiteral("Mark all as read"))->click();
    QVERIFY(shown.wait(5000));
    // A single call marks the whole list, rather than one call for each notification.
    QCOMPARE(fixture.env.backend
                 .requestsTo(QStringLiteral("POST"), listPath + QStringLiteral("mark_all_read/"))
                 .size(),
             1);
    QCOMPARE(fixture.listRequests(), before + 1);
    // With nothing unread the badge text is empty, not "0".
    QCOMPARE(bell->badge(), QString());
    // The reopened menu shows the backend's new state, because the mark handler changed the list
    // before it was loaded again.
    QVERIFY(!isUnreadRow(bell->menu(), rowOf(bell->menu(), QStringLiteral("Ana liked"))));
    bell->menu()->close();
}

void NotificationDropdownMenuTest::failedMarkAllReadDoesNotReopen()
{
    Fixture fixture;
    *fixture.list = QJsonArray{
        notification(QStringLiteral("a"), QStringLiteral("Ana"), QStringLiteral("liked"), false)};
    NotificationDropdownMenu *bell = fixture.showBell();
    NotificationMenuPopup *popup = fixture.openMenu();
    QVERIFY(popup);
    *fixture.markStatus = 500;
    // The status is changed only now, with the menu already open, so that just the mark call
    // fails.
    const int before = fixture.listRequests();
    QSignalSpy shown(bell, &NotificationDropdownMenu::menuShown);
    // A failed action still ends with menuFinished, which gives the test something to wait for
    // when no menu is shown again.
    QSignalSpy finished(bell, &NotificationDropdownMenu::menuFinished);
    popup->entry(QStringLiteral("Mark all as read"))->click();
    QVERIFY(finished.wait(5000));
    QCOMPARE(shown.size(), 0);
    // After a failure the list is not loaded again, and the badge keeps its count of 1.
    QCOMPARE(fixture.listRequests(), before);
    QCOMPARE(bell->badge(), QStringLiteral("1"));
}

void NotificationDropdownMenuTest::dismissingDoesNothing()
{
    Fixture fixture;
    *fixture.list = QJsonArray{
        notification(QStringLiteral("a"), QStringLiteral("Ana"), QStringLiteral("liked"), false)};
    NotificationDropdownMenu *bell = fixture.showBell();
    NotificationMenuPopup *popup = fixture.openMenu();
    QVERIFY(popup);
    // Counts requests to every path, so neither a mark call nor a reload could go unnoticed.
    const int requests = int(fixture.env.backend.requests().size());
    QSignalSpy finished(bell, &NotificationDropdownMenu::menuFinished);
    // Escape closes the menu without choosing an entry; menuFinished is still sent.
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(finished.wait(5000));
    QCOMPARE(int(fixture.env.backend.requests().size()), requests);
    QCOMPARE(bell->badge(), QStringLiteral("1"));
}

void NotificationDropdownMenuTest::glyphFollowsVerb_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("glyph");

    QTest::newRow("comment") << "commented on"
                             << "comment-alert-outline";
    // This verb contains both "comment" and "due"; the comment glyph wins, which fixes the order
    // of the checks.
    QTest::newRow("commentBeatsDue") << "commented on due task"
                                     << "comment-alert-outline";
    QTest::newRow("added") << "added you to"
                           << "account-multiple-plus";
    // "deadline" and "due" lead to the same glyph, each on its own.
    QTest::newRow("deadline") << "moved the deadline of"
                              << "calendar-clock";
    QTest::newRow("due") << "is due"
                         << "calendar-clock";
    // A verb without any of the known words falls back to the plain bell.
    QTest::newRow("other") << "liked"
                           << "bell-ring-outline";
}

void NotificationDropdownMenuTest::glyphFollowsVerb()
{
    QFETCH(QString, verb);
    QFETCH(QString, glyph);
    // The mapping is a static function of the verb alone, so no fixture or open menu is needed.
    QCOMPARE(NotificationMenuPopup::glyphForVerb(verb), glyph);
}

QTEST_MAIN(NotificationDropdownMenuTest)

#include "notification_dropdown_menu_test.moc"
