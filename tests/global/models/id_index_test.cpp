/*
 * Checks an index from ids to list positions that works on hashes, while the ids stay in a list
 * the caller passes to each lookup. Entries go in one by one or from a whole list.
 */
#include "global/models/id_index.h"

#include <QTest>

using namespace pelorin;

class IdIndexTest : public QObject
{
    Q_OBJECT

private slots:
    // Grown one id at a time far past its first room, every id is still found at its place.
    void findsEveryIdAfterGrowing()
    {
        QStringList ids;
        global::IdIndex index;
        for (int i = 0; i < 5000; ++i) {
            // The number is padded to 21 digits, so all ids are 25 characters long and alike at
            // both ends: 7 becomes 65f, twenty zeros, 7 and a.
            ids.append(QStringLiteral("65f%1a").arg(i, 21, 10, QLatin1Char('0')));
            index.add(global::IdIndex::hashOf(ids.last()), i);
        }
        QCOMPARE(index.size(), 5000);
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(index.find(ids, ids.at(i)), i);
        QCOMPARE(index.find(ids, QStringLiteral("65f")), -1);
        QCOMPARE(index.find(ids, QString()), -1);
    }

    void buildKeepsTheFirstOfRepeatedIds()
    {
        const QStringList ids{QStringLiteral("a"),
                              QStringLiteral("b"),
                              QStringLiteral("a"),
                              QString(),
                              QStringLiteral("a longer id past eight bytes")};
        global::IdIndex index;
        index.build(ids);
        // Five ids give four entries: the second a is left out, yet later ids keep their list
        // positions, so the null id is at 3.
        QCOMPARE(index.size(), 4);
        QCOMPARE(index.find(ids, QStringLiteral("a")), 0);
        QCOMPARE(index.find(ids, QString()), 3);
        QCOMPARE(index.find(ids, QStringLiteral("a longer id past eight bytes")), 4);
        QCOMPARE(index.find(ids, QStringLiteral("a longer id past eight byteS")), -1);
        index.clear();
        QCOMPARE(index.find(ids, QStringLiteral("a")), -1);
    }
};

QTEST_GUILESS_MAIN(IdIndexTest)
#include "id_index_test.moc"
