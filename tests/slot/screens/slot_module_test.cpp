/*
 * Checks that the module's tab bar switches between its three pages and that a page lives only
 * while its tab is selected. Pages are recognised by type or accessible name, and their
 * destruction is observed through a guarded pointer.
 */
#include "slot/screens/slot_module.h"

#include "slot/screens/booking_screen.h"
#include "slot/screens/contact_screen.h"
#include "slot/screens/event_type_screen.h"
#include "slot_test_host.h"

#include <QPointer>
#include <QTabBar>
#include <QTest>

using namespace pelorin;
using slot::SlotModule;

class SlotModuleTest : public QObject
{
    Q_OBJECT

private slots:
    void tabsShowTheirPages_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("pageName");
        QTest::newRow("history") << 0 << "Booking History";
        QTest::newRow("eventTypes") << 1 << "Events";
        QTest::newRow("contacts") << 2 << "Contact";
    }

    void tabsShowTheirPages()
    {
        QFETCH(int, tab);
        QFETCH(QString, pageName);
        auto *module = new SlotModule;
        testing::SlotTestHost host(module);
        QCOMPARE(module->tabBar()->count(), 3);
        // The module starts on the booking history, so row 0 checks that choosing the tab already
        // shown keeps its page.
        QVERIFY(qobject_cast<slot::BookingScreen *>(module->currentPage()));
        module->tabBar()->setCurrentIndex(tab);
        QCOMPARE(module->currentPage()->accessibleName(), pageName);
        QVERIFY(module->currentPage()->isVisible());
        QVERIFY(!module->tabBar()->accessibleTabName(tab).isEmpty());
    }

    void leavingATabDiscardsItsPage()
    {
        auto *module = new SlotModule;
        testing::SlotTestHost host(module);
        // QPointer turns null when its object is destroyed. Since no events are processed before
        // the check, the old page must be deleted during the tab change, not merely hidden or
        // scheduled for deletion.
        QPointer<QWidget> history = module->currentPage();
        module->tabBar()->setCurrentIndex(2);
        QVERIFY(history.isNull());
        module->tabBar()->setCurrentIndex(0);
        QVERIFY(qobject_cast<slot::BookingScreen *>(module->currentPage()));
        QCOMPARE(module->findChildren<slot::ContactScreen *>().size(), 0);
    }
};

QTEST_MAIN(SlotModuleTest)
#include "slot_module_test.moc"
