/*
 * Checks how a Delta, a JSON list of inserts with attributes, is put into a QTextDocument, edited
 * there through cursors and read back. Attributes of a whole line sit on the insert of the line
 * break that ends it, so each Delta here closes with one. What the document can show becomes
 * ordinary text formats, and what it cannot must still come back on reading. The last cases
 * replace a document's content in one go or in steps, and expect a single undo to bring back the
 * old text.
 */
#include "platform/delta/delta_document.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using pelorin::platform::Delta;
using pelorin::platform::DeltaDocument;

namespace {

/// JSON written with single quotes, for readable test data.
QByteArray j(const char *text)
{
    // Each single quote is replaced, so test text cannot hold an apostrophe. A doubled backslash
    // before n in the source reaches the JSON parser as its own line break escape.
    return QByteArray(text).replace('\'', '"');
}

} // namespace

namespace {

// Goes through a real document, so only what is stored in it can come back. The JSON must be
// valid, since the parsed result is dereferenced at once.
QByteArray roundTrip(const QByteArray &json)
{
    QTextDocument document;
    DeltaDocument::write(*Delta::fromJson(json), &document);
    return DeltaDocument::read(&document).toJson();
}

// Gives the format of the character at this position, counted from 0. A cursor reports the format
// of the character before it, hence the step of one. The const_cast is there because QTextCursor
// takes a mutable document; nothing is changed through it.
QTextCharFormat formatAt(const QTextDocument &document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

class DeltaDocumentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyAttributeSurvivesARoundTrip_data()
    {
        QTest::addColumn<QByteArray>("json");
        const auto row = [](const char *name, const char *json) {
            QTest::newRow(name) << QByteArray(json);
        };
        row("plain", j("[{'insert':'Hello\\n'}]"));
        // A document always has at least one block, so empty content is a single line break and
        // not an empty list.
        row("empty", j("[{'insert':'\\n'}]"));
        row("bold", j("[{'insert':'a','attributes':{'bold':true}},{'insert':'\\n'}]"));
        row("italic", j("[{'insert':'a','attributes':{'italic':true}},{'insert':' b\\n'}]"));
        row("underline", j("[{'insert':'a','attributes':{'underline':true}},{'insert':'\\n'}]"));
        row("strike", j("[{'insert':'a','attributes':{'strike':true}},{'insert':'\\n'}]"));
        row("link",
            j("[{'insert':'site','attributes':{'link':'https://example.org'}},"
              "{'insert':'\\n'}]"));
        row("code", j("[{'insert':'x = 1','attributes':{'code':true}},{'insert':'\\n'}]"));
        row("color", j("[{'insert':'red','attributes':{'color':'#e53935'}},{'insert':'\\n'}]"));
        row("background",
            j("[{'insert':'hi','attributes':{'background':'#ffeb3b'}},{'insert':'\\n'}]"));
        row("manyOnOneRun",
            j("[{'insert':'all','attributes':{'bold':true,'color':'#112233',"
              "'italic':true,'strike':true,'underline':true}},{'insert':'\\n'}]"));
        row("header1", j("[{'insert':'Title'},{'insert':'\\n','attributes':{'header':1}}]"));
        row("header3",
            j("[{'insert':'Sub'},{'insert':'\\n','attributes':{'header':3}},"
              "{'insert':'body\\n'}]"));
        row("bulletList",
            j("[{'insert':'one'},{'insert':'\\n','attributes':{'list':'bullet'}},"
              "{'insert':'two'},{'insert':'\\n','attributes':{'list':'bullet'}}]"));
        // The plain line at the end must not be drawn into the list above it.
        row("orderedList",
            j("[{'insert':'one'},{'insert':'\\n','attributes':{'list':'ordered'}},"
              "{'insert':'two'},{'insert':'\\n','attributes':{'list':'ordered'}},"
              "{'insert':'after\\n'}]"));
        row("checkedList",
            j("[{'insert':'done'},{'insert':'\\n','attributes':{'list':'checked'}},"
              "{'insert':'todo'},{'insert':'\\n','attributes':{'list':'unchecked'}}]"));
        // Lists of different kinds that touch must stay two lists, or the second line would come
        // back as a bullet.
        row("bulletThenOrdered",
            j("[{'insert':'a'},{'insert':'\\n','attributes':{'list':'bullet'}},"
              "{'insert':'b'},{'insert':'\\n','attributes':{'list':'ordered'}}]"));
        row("codeBlock",
            j("[{'insert':'int x;'},{'insert':'\\n','attributes':{'code-block':true}}]"));
        row("quote", j("[{'insert':'said'},{'insert':'\\n','attributes':{'blockquote':true}}]"));
        row("alignCenter", j("[{'insert':'c'},{'insert':'\\n','attributes':{'align':'center'}}]"));
        row("alignRight", j("[{'insert':'r'},{'insert':'\\n','attributes':{'align':'right'}}]"));
        row("alignJustify",
            j("[{'insert':'j'},{'insert':'\\n','attributes':{'align':'justify'}}]"));
        row("headerAndAlign",
            j("[{'insert':'t'},{'insert':'\\n','attributes':{'align':'center','header':2}}]"));
        // Attributes with no counterpart in the document's formats must be carried along, so that
        // editing does not strip them from the content.
        row("unknownCharAttribute",
            j("[{'insert':'x','attributes':{'font':'serif','size':'large'}},{'insert':'\\n'}]"));
        row("unknownLineAttribute",
            j("[{'insert':'x'},{'insert':'\\n','attributes':{'indent':2,'list':'bullet'}}]"));
        // The kind of list is unknown, yet its name has to come back unchanged.
        row("unknownListKind",
            j("[{'insert':'x'},{'insert':'\\n','attributes':{'list':'roman'}}]"));
        // Level 9 is no heading, as headerOutsideItsRangeIsNoHeading() shows for 7, but the value
        // itself is kept.
        row("headerOutOfRange", j("[{'insert':'x'},{'insert':'\\n','attributes':{'header':9}}]"));
        // An embed has an object in place of the text and stands between text runs on the same
        // line.
        row("embed",
            j("[{'insert':'see '},{'insert':{'image':'https://a.b/c.png'}},"
              "{'insert':'\\n'}]"));
        row("embedWithAttributes",
            j("[{'insert':{'video':'v.mp4'},'attributes':{'width':'200'}},{'insert':'\\n'}]"));
        // Neighbouring embeds must stay two inserts and must not be joined as equal text runs can
        // be.
        row("twoEmbeds", j("[{'insert':{'image':'1'}},{'insert':{'image':'2'}},{'insert':'\\n'}]"));
        row("htmlStaysText", j("[{'insert':'<b>x</b> &amp; <img src=y>\\n'}]"));
    }
    void everyAttributeSurvivesARoundTrip()
    {
        QFETCH(QByteArray, json);
        // The expected side also goes through fromJson() and toJson(), so spacing and key order in
        // the rows do not matter.
        QCOMPARE(roundTrip(json), Delta::fromJson(json)->toJson());
    }

    void drawsWhatItKnows()
    {
        QTextDocument document;
        // The first four inserts are one character each, so positions 0 to 3 below pick out bold,
        // italic, link and colour in turn.
        DeltaDocument::write(
            *Delta::fromJson(j("[{'insert':'b','attributes':{'bold':true}},"
                               "{'insert':'i','attributes':{'italic':true}},"
                               "{'insert':'l','attributes':{'link':'https://x.y'}},"
                               "{'insert':'c','attributes':{'color':'#ff0000'}},"
                               "{'insert':'one'},{'insert':'\\n','attributes':{'list':'ordered'}},"
                               "{'insert':'H'},{'insert':'\\n','attributes':{'header':1}}]")),
            &document);
        QCOMPARE(formatAt(document, 0).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(document, 1).fontItalic());
        QVERIFY(formatAt(document, 2).isAnchor());
        QCOMPARE(formatAt(document, 2).anchorHref(), QStringLiteral("https://x.y"));
        QCOMPARE(formatAt(document, 3).foreground().color(), QColor(Qt::red));
        // The list attribute comes with the line break after "one" but covers the whole line,
        // including the four characters before that word.
        QTextBlock first = document.firstBlock();
        QVERIFY(first.textList());
        QCOMPARE(first.textList()->format().style(), QTextListFormat::ListDecimal);
        QCOMPARE(first.next().blockFormat().headingLevel(), 1);
        // The closing line break ends the last block and does not open an empty one after it.
        QCOMPARE(document.toPlainText(), QStringLiteral("bilcone\nH"));
    }

    void headerOutsideItsRangeIsNoHeading_data()
    {
        // The level is kept as JSON text, so a row can hold numbers that no int could.
        QTest::addColumn<QByteArray>("level");
        QTest::addColumn<int>("heading");
        QTest::newRow("three") << QByteArray("3") << 3;
        QTest::newRow("huge") << QByteArray("1e300") << 0;
        QTest::newRow("hugeNegative") << QByteArray("-1e300") << 0;
        // One more than the largest 32-bit int.
        QTest::newRow("pastInt") << QByteArray("2147483648") << 0;
        // A fraction is refused as a whole; it is not cut down to level 2.
        QTest::newRow("fraction") << QByteArray("2.5") << 0;
        QTest::newRow("seven") << QByteArray("7") << 0;
        QTest::newRow("zero") << QByteArray("0") << 0;
    }

    void headerOutsideItsRangeIsNoHeading()
    {
        // A level from outside (a server's description) is checked for its range before it is
        // made an integer: converting one past int's range is undefined.
        QFETCH(QByteArray, level);
        QFETCH(int, heading);
        QTextDocument document;
        DeltaDocument::write(*Delta::fromJson("[{\"insert\":\"H\"},{\"insert\":\"\\n\","
                                              "\"attributes\":{\"header\":"
                                              + level + "}}]"),
                             &document);
        // Qt uses heading level 0 for a block that is no heading.
        QCOMPARE(document.firstBlock().blockFormat().headingLevel(), heading);
    }

    void markupIsNeverRead()
    {
        QTextDocument document;
        DeltaDocument::load(QStringLiteral("<b>bold?</b>"), &document);
        QCOMPARE(document.toPlainText(), QStringLiteral("<b>bold?</b>"));
        // Position 3 is the b of "bold", just after the three characters of the tag, which would
        // be bold if the markup had been read.
        QCOMPARE(formatAt(document, 3).fontWeight(), int(QFont::Normal));
    }

    void editingSetsCharAttributes()
    {
        QTextDocument document;
        DeltaDocument::load(QStringLiteral("Hello world"), &document);
        QTextCursor cursor(&document);
        // Selects "world": the first call sets the anchor at 6, and the second moves only the
        // cursor to 11.
        cursor.setPosition(6);
        cursor.setPosition(11, QTextCursor::KeepAnchor);
        DeltaDocument::setCharAttribute(cursor, QStringLiteral("bold"), true);
        QCOMPARE(DeltaDocument::read(&document).toJson(),
                 (j("[{'insert':'Hello '},{'insert':'world','attributes':{'bold':true}},"
                    "{'insert':'\\n'}]")));
        cursor.setPosition(0);
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        // A null value takes the attribute away. The selection covers "Hello wo", so only "rld"
        // stays bold, and the freed "wo" joins the plain run before it.
        DeltaDocument::setCharAttribute(cursor, QStringLiteral("bold"), QJsonValue());
        QCOMPARE(DeltaDocument::read(&document).toJson(),
                 (j("[{'insert':'Hello wo'},{'insert':'rld','attributes':{'bold':true}},"
                    "{'insert':'\\n'}]")));
    }

    void editingSetsLineAttributes()
    {
        QTextDocument document;
        DeltaDocument::load(QStringLiteral("a\nb\nc"), &document);
        QTextCursor cursor(&document);
        cursor.setPosition(0);
        // Each letter and each line break takes one position, so 0 to 3 reaches from the first
        // line to the end of the second.
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        DeltaDocument::setBlockAttribute(cursor, QStringLiteral("list"), QStringLiteral("bullet"));
        QVERIFY(document.firstBlock().textList());
        // Both lines must share one list object; two separate lists would each start their own
        // numbering if they were ordered.
        QCOMPARE(document.firstBlock().textList(), document.firstBlock().next().textList());
        // Moving without KeepAnchor drops the selection. The attribute then goes to the line that
        // holds the cursor, here "c".
        cursor.setPosition(4);
        DeltaDocument::setBlockAttribute(cursor, QStringLiteral("header"), 2);
        QCOMPARE(DeltaDocument::read(&document).toJson(),
                 (j("[{'insert':'a'},{'insert':'\\n','attributes':{'list':'bullet'}},"
                    "{'insert':'b'},{'insert':'\\n','attributes':{'list':'bullet'}},"
                    "{'insert':'c'},{'insert':'\\n','attributes':{'header':2}}]")));
        cursor.setPosition(0);
        // Only the first line leaves the list; the second must stay in it.
        DeltaDocument::setBlockAttribute(cursor, QStringLiteral("list"), QJsonValue());
        QVERIFY(!document.firstBlock().textList());
        QVERIFY(document.firstBlock().next().textList());
    }

    void typedTextKeepsTheRunsAttributes()
    {
        QTextDocument document;
        DeltaDocument::write(
            *Delta::fromJson(j("[{'insert':'ab','attributes':{'font':'serif'}},{'insert':'\\n'}]")),
            &document);
        QTextCursor cursor(&document);
        // Between a and b. Inserted text takes the format of the character before the cursor, so
        // an attribute stored in that format spreads to it, and the three letters read back as one
        // run.
        cursor.setPosition(1);
        cursor.insertText(QStringLiteral("X"));
        QCOMPARE(DeltaDocument::read(&document).toJson(),
                 (j("[{'insert':'aXb','attributes':{'font':'serif'}},{'insert':'\\n'}]")));
    }

    // A replacement made in steps gives the document one replace() gives, and undo takes it
    // back whole.
    void replacementInStepsIsOneReplace_data()
    {
        QTest::addColumn<int>("linesPerStep");
        QTest::newRow("one line a step") << 1;
        QTest::newRow("three lines a step") << 3;
        QTest::newRow("all at once") << 1000;
    }

    void replacementInStepsIsOneReplace()
    {
        QFETCH(int, linesPerStep);
        const Delta delta = *Delta::fromJson(
            j("[{'insert':'Title'},{'insert':'\\n','attributes':{'header':1}},"
              "{'insert':'one','attributes':{'bold':true}},{'insert':'\\n','attributes':{'list':'"
              "bullet'}},"
              "{'insert':'two'},{'insert':'\\n','attributes':{'list':'bullet'}},"
              "{'insert':'three'},{'insert':'\\n','attributes':{'list':'ordered'}},"
              "{'insert':'plain'},{'insert':'\\n'}]"));
        QTextDocument whole;
        DeltaDocument::write(*Delta::fromJson(j("[{'insert':'typed before\\n'}]")), &whole);
        DeltaDocument::replace(delta, &whole);

        QTextDocument stepped;
        DeltaDocument::write(*Delta::fromJson(j("[{'insert':'typed before\\n'}]")), &stepped);
        int steps = 0;
        {
            DeltaDocument::Replacement replacement(delta, &stepped);
            // step() returns true on the call that finishes the work, so the counter holds only
            // the calls before it.
            while (!replacement.step(linesPerStep))
                ++steps;
        }
        // The five lines need 5 / linesPerStep calls, rounded up, and the last is not counted. One
        // line a step gives 4, three give 1, and 1000 give 0.
        QCOMPARE(steps, (5 + linesPerStep - 1) / linesPerStep - 1);
        QCOMPARE(DeltaDocument::read(&stepped).toJson(), DeltaDocument::read(&whole).toJson());
        // One undo has to take back all the steps together, however many there were.
        stepped.undo();
        QCOMPARE(stepped.toPlainText(), QStringLiteral("typed before"));
    }

    void replacementLeftHalfDoneIsStillOneUndoStep()
    {
        QTextDocument document;
        DeltaDocument::write(*Delta::fromJson(j("[{'insert':'typed before\\n'}]")), &document);
        {
            DeltaDocument::Replacement replacement(
                *Delta::fromJson(j("[{'insert':'a\\nb\\nc\\n'}]")), &document);
            // False means that lines are left. The replacement is then destroyed with two of its
            // three lines not yet written.
            QVERIFY(!replacement.step(1));
        }
        // The old text is already gone after the first step, and the lines not reached are simply
        // absent.
        QCOMPARE(document.toPlainText(), QStringLiteral("a"));
        document.undo();
        QCOMPARE(document.toPlainText(), QStringLiteral("typed before"));
    }
};

// Needs a GUI application and not just the core one, because text documents work with fonts.
QTEST_MAIN(DeltaDocumentTest)
#include "delta_document_test.moc"
