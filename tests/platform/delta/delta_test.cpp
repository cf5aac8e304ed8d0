/*
 * Pins down how Delta reads, writes, joins and cuts rich text held as a JSON list of inserts.
 * Table-driven tests fill QTest columns in a slot ending in _data, and the slot of the same name
 * runs once per row. Reading is strict: fromJson gives no value for anything but a list of
 * well-formed inserts, while load takes what fails that test as plain text. Results are compared
 * as exact JSON bytes or as parsed deltas, so key order matters only in the first case.
 */
#include "platform/delta/delta.h"

#include <QTest>

using pelorin::platform::Delta;
using pelorin::platform::DeltaOp;

namespace {

/// JSON written with single quotes, for readable test data.
QByteArray j(const char *text)
{
    // Each single quote is swapped, so test text cannot hold an apostrophe. A break is written \\n
    // in the source, which leaves the JSON escape \n for the parser.
    return QByteArray(text).replace('\'', '"');
}

} // namespace

class DeltaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows marked false carry an empty plainText that is not compared, since there is no delta to
    // ask.
    void readsOnlyListsOfInserts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("isDelta");
        QTest::addColumn<QString>("plainText");
        QTest::newRow("text") << (j("[{'insert':'Hello\\n'}]")) << true << "Hello\n";
        QTest::newRow("attributes") << (j("[{'insert':'a','attributes':{'bold':true}},"
                                          "{'insert':'b\\n'}]"))
                                    << true << "ab\n";
        QTest::newRow("embedLeftOutOfText")
            << (j("[{'insert':'a'},{'insert':{'image':'x.png'}},{'insert':'\\n'}]")) << true
            << "a\n";
        QTest::newRow("emptyList") << QByteArray("[]") << true << "";
        // A null attributes value counts as none, while a string there, as in attributesNotObject,
        // refuses the list.
        QTest::newRow("nullAttributes")
            << (j("[{'insert':'a\\n','attributes':null}]")) << true << "a\n";
        QTest::newRow("notJson") << QByteArray("Hello") << false << "";
        QTest::newRow("object") << (j("{'insert':'a'}")) << false << "";
        // One bad item refuses the whole list; the good insert before it is not salvaged.
        QTest::newRow("itemNotObject") << (j("[{'insert':'a'}, 3]")) << false << "";
        QTest::newRow("insertMissing") << (j("[{'retain':3}]")) << false << "";
        QTest::newRow("insertNumber") << (j("[{'insert':5}]")) << false << "";
        QTest::newRow("attributesNotObject")
            << (j("[{'insert':'a','attributes':'bold'}]")) << false << "";
        QTest::newRow("truncated") << (j("[{'insert':'a'")) << false << "";
    }
    void readsOnlyListsOfInserts()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, isDelta);
        QFETCH(QString, plainText);
        const std::optional<Delta> delta = Delta::fromJson(json);
        QCOMPARE(delta.has_value(), isDelta);
        if (delta)
            QCOMPARE(delta->plainText(), plainText);
    }

    void writesInsertBeforeAttributes()
    {
        // QJsonObject keeps its keys sorted, so italic, given first, still comes out after bold.
        // The same sorting would put attributes ahead of insert, which is the order toJson must
        // not write. The embed has no attributes, so that key is left out.
        const Delta delta(
            {DeltaOp{QStringLiteral("Hi"), QJsonObject{{"italic", true}, {"bold", true}}},
             DeltaOp{QJsonObject{{"image", "a.png"}}, {}},
             DeltaOp{QStringLiteral("\n"), QJsonObject{{"header", 2}}}});
        QCOMPARE(delta.toJson(),
                 (j("[{'insert':'Hi','attributes':{'bold':true,'italic':true}},"
                    "{'insert':{'image':'a.png'}},"
                    "{'insert':'\\n','attributes':{'header':2}}]")));
    }

    void loadRule_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray() << Delta::emptyDocumentJson();
        // Text without a final line break gains one; the next row, which has it already, must not
        // get a second.
        QTest::newRow("plainText") << QByteArray("Buy milk") << (j("[{'insert':'Buy milk\\n'}]"));
        QTest::newRow("plainTextWithBreak")
            << QByteArray("Line\n") << (j("[{'insert':'Line\\n'}]"));
        QTest::newRow("delta") << j("[{'insert':'x','attributes':{'bold':true}},{'insert':'\\n'}]")
                               << (j("[{'insert':'x','attributes':{'bold':true}},"
                                     "{'insert':'\\n'}]"));
        QTest::newRow("jsonObjectIsText") << j("{'a':1}") << (j("[{'insert':'{\\\"a\\\":1}\\n'}]"));
        QTest::newRow("malformedListIsText")
            << j("[{'retain':1}]") << (j("[{'insert':'[{\\\"retain\\\":1}]\\n'}]"));
        // 42 is valid JSON but not a list, so it stays text.
        QTest::newRow("numberIsText") << QByteArray("42") << (j("[{'insert':'42\\n'}]"));
    }
    void loadRule()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, json);
        QCOMPARE(Delta::load(QString::fromUtf8(stored)).toJson(), json);
    }

    void emptyDocumentIsOneLineBreak()
    {
        QCOMPARE(Delta::emptyDocumentJson(), (j("[{'insert':'\\n'}]")));
        QCOMPARE(Delta::fromJson(Delta::emptyDocumentJson())->plainText(), QStringLiteral("\n"));
    }

    void appendJoinsEqualRuns()
    {
        Delta delta;
        delta.append(DeltaOp{QStringLiteral("a"), {}});
        delta.append(DeltaOp{QStringLiteral("b"), {}});
        // The empty run leaves no op of its own behind: plain "a" and "b" give "ab", and the bold
        // "c" makes the second and last op.
        delta.append(DeltaOp{QStringLiteral(""), QJsonObject{{"bold", true}}});
        delta.append(DeltaOp{QStringLiteral("c"), QJsonObject{{"bold", true}}});
        QCOMPARE(delta.ops().size(), 2);
        QCOMPARE(delta.ops().first().text(), QStringLiteral("ab"));
    }

    void beginningKeepsAttributesAndPairs_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QByteArray>("beginning");
        QTest::newRow("notLonger") << j("[{'insert':'abc\\n'}]") << 4 << QByteArray();
        // Two of the three characters go to the bold run and one to the plain run. The ellipsis
        // comes on top of the limit, in the format of the run that was cut, and a line break
        // closes the result.
        QTest::newRow("cutInARun")
            << j("[{'insert':'ab','attributes':{'bold':true}},{'insert':'cdef\\n'}]") << 3
            << j("[{'insert':'ab','attributes':{'bold':true}},{'insert':'c\u2026\\n'}]");
        QTest::newRow("embedCountsOne") << j("[{'insert':{'image':'x'}},{'insert':'abc\\n'}]") << 2
                                        << j("[{'insert':{'image':'x'}},{'insert':'a\u2026\\n'}]");
        // Cutting after the first half of a pair would leave half a character.
        QTest::newRow("pairKept") << QByteArray("[{\"insert\":\"a\U0001F600"
                                                "b\\n\"}]")
                                  << 2 << QByteArray("[{\"insert\":\"a\u2026\\n\"}]");
    }

    void beginningKeepsAttributesAndPairs()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, maxChars);
        QFETCH(QByteArray, beginning);
        // No value means the text already fits; such rows have an empty beginning.
        const std::optional<Delta> cut = Delta::fromJson(json)->beginning(maxChars);
        QCOMPARE(cut.has_value(), !beginning.isEmpty());
        if (cut)
            QCOMPARE(*cut, *Delta::fromJson(beginning));
    }

    void appendJoinsInPlace()
    {
        // A join grows the run it joins, as a string grows: its storage moves a few dozen
        // times over many joins, not at every join (a copy a join grows with the square).
        Delta delta;
        delta.append(DeltaOp{QStringLiteral("\n"), {}});
        const QChar *place = std::get<QString>(delta.ops().last().insert).constData();
        int moves = 0;
        for (int i = 0; i < 20000; ++i) {
            delta.append(DeltaOp{QStringLiteral("\n"), {}});
            const QChar *now = std::get<QString>(delta.ops().last().insert).constData();
            moves += now != place;
            place = now;
        }
        QCOMPARE(delta.ops().size(), 1);
        // One break before the loop and 20000 in it.
        QCOMPARE(delta.ops().last().text(), QString(20001, QLatin1Char('\n')));
        QVERIFY2(moves < 100, qPrintable(QString::number(moves)));
    }
};

QTEST_GUILESS_MAIN(DeltaTest)
#include "delta_test.moc"
