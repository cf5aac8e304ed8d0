/*
 * Drives the event type screen in a test window and checks how its cards adapt to width and what
 * their buttons open. The width limits are tested first on a static style function and then on
 * laid-out cards, where the visible widgets show the result. The dialog tests click a button or
 * trigger a menu action, then ask the host frame for an open dialog of the expected type. Tests
 * that need a window build their own screen and host, so widget state does not carry over between
 * data rows.
 */
#include "slot/screens/event_type_screen.h"

#include "slot/screens/booking_view.h"
#include "slot/screens/dialog_schedule.h"
#include "slot/screens/dialog_set.h"
#include "slot/screens/event_type_card.h"
#include "slot/screens/general_set.h"
#include "slot/widgets/booking_list_model.h"
#include "slot/widgets/button_save.h"
#include "slot/widgets/list_item.h"
#include "slot_test_host.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using slot::EventTypeCard;
using slot::EventTypeScreen;

class EventTypeScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows sit on both sides of two limits. Going from 359 to 360 raises the title from 15 to
    // 17 and the identifier from 12 to 14; going from 599 to 600 keeps both sizes but hides the
    // identifier. A limit moved by one pixel fails a row.
    void headerFollowsCardWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("titleSize");
        QTest::addColumn<int>("idSize");
        QTest::addColumn<bool>("showsId");
        QTest::newRow("below360") << 359 << 15 << 12 << true;
        QTest::newRow("exactly360") << 360 << 17 << 14 << true;
        QTest::newRow("below600") << 599 << 17 << 14 << true;
        QTest::newRow("exactly600") << 600 << 17 << 14 << false;
    }

    // The style comes from a static function of the width alone, so no screen or window is needed
    // here.
    void headerFollowsCardWidth()
    {
        QFETCH(int, width);
        QFETCH(int, titleSize);
        QFETCH(int, idSize);
        QFETCH(bool, showsId);
        const EventTypeCard::HeaderStyle style = EventTypeCard::headerStyleFor(width);
        QCOMPARE(style.titleSize, titleSize);
        QCOMPARE(style.idSize, idSize);
        QCOMPARE(style.showsId, showsId);
    }

    // The header follows the card and the action row the window, so a wide window with
    // narrow cards shows the identifier above the labelled buttons.
    void cardsFollowCardAndWindowWidths_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<bool>("showsId");
        // At 1280 the cards are wide enough to drop the identifier. At 600 the window already gets
        // labelled buttons, while the cards inside it are still below 600 and keep the identifier.
        // At 599 the buttons collapse as well.
        QTest::newRow("wideWindowWideCards") << 1280 << true << false;
        QTest::newRow("windowExactly600") << 600 << true << true;
        QTest::newRow("window599") << 599 << false << true;
    }

    void cardsFollowCardAndWindowWidths()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, labelled);
        QFETCH(bool, showsId);
        auto *screen = new EventTypeScreen;
        testing::SlotTestHost host(screen, {windowWidth, 700});
        QCOMPARE(screen->cards().size(), 2);
        // isVisible() is true only when the ancestors are shown too, so these checks depend on the
        // host having shown the frame. The menu button is the exact opposite of the three labelled
        // buttons, while the copy button stays in both layouts.
        for (EventTypeCard *card : screen->cards()) {
            QCOMPARE(card->availabilityButton()->isVisible(), labelled);
            QCOMPARE(card->scheduleButton()->isVisible(), labelled);
            QCOMPARE(card->settingsButton()->isVisible(), labelled);
            QCOMPARE(card->menuButton()->isVisible(), !labelled);
            QVERIFY(card->copyButton()->isVisible());
            QCOMPARE(card->idLabel()->isVisible(), showsId);
            // The text is compared even when the label is hidden, so hiding the identifier must
            // not clear it.
            QCOMPARE(card->idLabel()->text(), QStringLiteral("ID: 23456789"));
        }
    }

    void copyPutsJoinLinkOnClipboard()
    {
        auto *screen = new EventTypeScreen;
        testing::SlotTestHost host(screen);
        // The clipboard belongs to the whole application. Clearing it first means that a link left
        // from earlier cannot satisfy the comparison below.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(screen->cards().first()->copyButton(), Qt::LeftButton);
        // The link must end in the same digits as the identifier shown on the cards.
        QVERIFY(EventTypeScreen::joinLink().endsWith(QStringLiteral("/join/23456789")));
        QCOMPARE(QGuiApplication::clipboard()->text(), EventTypeScreen::joinLink());
        QCOMPARE(host.frame.currentMessage(), QStringLiteral("Instant meeting link copied"));
    }

    void labelledButtonsOpenTheirDialogs()
    {
        auto *screen = new EventTypeScreen;
        // The default host size is 1280 by 720, and the panel height checked below depends on it:
        // 95 % of 720 is 684.
        testing::SlotTestHost host(screen);
        EventTypeCard *card = screen->cards().last();
        QTest::mouseClick(card->availabilityButton(), Qt::LeftButton);
        auto *availability = host.openDialog<slot::DialogSchedule>();
        QVERIFY(availability);
        // Dismissing marks the dialog as closing, and openDialog() skips closing dialogs, so the
        // next lookups are not confused by this one even if it still exists.
        availability->dismiss();

        QTest::mouseClick(card->settingsButton(), Qt::LeftButton);
        auto *settings = host.openDialog<slot::DialogSet>();
        QVERIFY(settings);
        settings->dismiss();

        QTest::mouseClick(card->scheduleButton(), Qt::LeftButton);
        auto *view = host.openDialog<slot::BookingView>();
        QVERIFY(view);
        const QAbstractItemModel *model = view->bookingList()->model();
        // The row count together with the titles of the first and last rows pins the order of the
        // list at both ends.
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->index(0, 0).data(slot::BookingListModel::TitleRole).toString(),
                 QStringLiteral("Product Demo"));
        QCOMPARE(model->index(2, 0).data(slot::BookingListModel::TitleRole).toString(),
                 QStringLiteral("Client Meeting"));
        // 95 % of the window high.
        QCOMPARE(view->panelRect().height(), 684);
        // This dialog is closed through its own button instead of dismiss(), and isClosing() is
        // read without waiting, so the click has to start the closing at once.
        QTest::mouseClick(view->closeButton(), Qt::LeftButton);
        QVERIFY(view->isClosing());

        QTest::mouseClick(screen->newEventButton(), Qt::LeftButton);
        QVERIFY(host.openDialog<slot::GeneralSet>());
    }

    // The item column is the position in the menu, so reordering the menu breaks these rows. The
    // menu text and the dialog name are separate columns because they can differ: "Available"
    // opens "My Availability".
    void narrowMenuOpensAvailabilityAndSettings_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dialogName");
        QTest::newRow("available") << 0 << "Available"
                                   << "My Availability";
        QTest::newRow("settings") << 1 << "Settings"
                                  << "Settings";
    }

    void narrowMenuOpensAvailabilityAndSettings()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(QString, dialogName);
        auto *screen = new EventTypeScreen;
        // A width of 560 is below the 600 limit, so the card offers its menu in place of the
        // labelled buttons.
        testing::SlotTestHost host(screen, {560, 600});
        QMenu *menu = screen->cards().first()->menu();
        QCOMPARE(menu->actions().size(), 2);
        QAction *action = menu->actions().at(item);
        QCOMPARE(action->text(), text);
        // trigger() runs the action without popping the menu up, which would otherwise need a
        // mouse or key event to finish.
        action->trigger();
        // Looking for the base type finds whichever dialog was opened; the accessible name then
        // tells which one it is.
        auto *dialog = host.openDialog<slot::OverlayDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->accessibleName(), dialogName);
    }
};

// The generated main() creates the application object that widgets and the clipboard need. The moc
// include after it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(EventTypeScreenTest)
#include "event_type_screen_test.moc"
