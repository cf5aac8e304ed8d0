/*
 * Checks how a join id is split into groups for display and how an invite link is put together,
 * the first from rows of id and expected text, the second against the configured web app address.
 */
#include "meetings/services/share_links.h"

#include "global/services/api_config.h"

#include <QTest>

using namespace pelorin;
using namespace pelorin::meetings;

class ShareLinksTest : public QObject
{
    Q_OBJECT

private slots:
    void groupedJoinId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("shown");
        QTest::newRow("twelveDigits") << "123456789012"
                                      << "1234 5678 9012";
        // Groups of four are counted from the left, so a remainder ends up last: ten characters
        // give 4, 4 and 2.
        QTest::newRow("tenCharacters") << "1234567890"
                                       << "1234 5678 90";
        QTest::newRow("shortLastGroup") << "1234567"
                                        << "1234 567";
        QTest::newRow("oneGroup") << "1234"
                                  << "1234";
        QTest::newRow("empty") << ""
                               << "";
    }

    void groupedJoinId()
    {
        QFETCH(QString, id);
        QFETCH(QString, shown);
        QCOMPARE(meetings::groupedJoinId(id), shown);
    }

    void shareLinkHoldsTheAddressAndTheIdOnly_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::newRow("meeting") << "123456789012";
        QTest::newRow("room") << "room-atlas-link";
    }

    void shareLinkHoldsTheAddressAndTheIdOnly()
    {
        QFETCH(QString, identifier);
        const QString base = global::ApiConfig::webAppUrl();
        // The link adds its own slash before "join", so a base ending in one would give a double
        // slash.
        QVERIFY(!base.endsWith(QLatin1Char('/')));
        QCOMPARE(shareLink(identifier), base + QStringLiteral("/join/") + identifier);
    }
};

QTEST_GUILESS_MAIN(ShareLinksTest)
#include "share_links_test.moc"
