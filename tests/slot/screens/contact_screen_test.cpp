/*
 * Types into the contact screen's search field and checks that the list keeps its three contacts
 * whether the text is empty, a name or nonsense.
 */
#include "slot/screens/contact_screen.h"

#include "slot/widgets/contact_list_model.h"
#include "slot_test_host.h"

#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace pelorin;
using slot::ContactScreen;

class ContactScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void searchLeavesAllContactsListed_data()
    {
        QTest::addColumn<QString>("typed");
        // Empty text sends no keys at all, which gives the untouched list as a baseline.
        QTest::newRow("nothing") << "";
        QTest::newRow("matchingName") << "Maya";
        QTest::newRow("matchingNothing") << "zzz";
    }

    void searchLeavesAllContactsListed()
    {
        QFETCH(QString, typed);
        auto *screen = new ContactScreen;
        testing::SlotTestHost host(screen, {800, 600});
        QTest::keyClicks(screen->searchField(), typed);
        const QAbstractItemModel *model = screen->contactList()->model();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->index(0, 0).data(slot::ContactListModel::NameRole).toString(),
                 slot::Contact::demoContacts().first().name);
        // Looks for the third contact's email inside the accessible text, so the rest of that text
        // may change freely.
        QVERIFY(model->index(2, 0)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .contains(slot::Contact::demoContacts().at(2).email));
    }
};

QTEST_MAIN(ContactScreenTest)
#include "contact_screen_test.moc"
