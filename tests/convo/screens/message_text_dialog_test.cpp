/*
 * Checks how a long message text is broken into bounded lines and how the dialog shows it. The
 * line cases are data-driven: each row gives a text and the line lengths expected, and one body
 * splits the result and compares. A last test builds the real widget with a very large text.
 */
#include "convo/screens/message_text_dialog.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

using pelorin::convo::MessageTextDialog;

class MessageTextDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void boundedLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("lineLengths");
        const int limit = int(MessageTextDialog::maxLineChars);
        QTest::newRow("short") << QStringLiteral("one\ntwo") << QList<int>{3, 3};
        QTest::newRow("atTheLimit") << QString(limit, 'a') << QList<int>{limit};
        // Two full lines and the remainder: 2 * limit + 5 characters with no space give limit,
        // limit and 5.
        QTest::newRow("unbrokenWord") << QString(2 * limit + 5, 'a') << QList<int>{limit, limit, 5};
        // Cut after the last space near the limit, the space kept at the line's end.
        QTest::newRow("atASpace") << QString(limit - 10, 'a') + ' ' + QString(50, 'b')
                                  << QList<int>{limit - 9, 50};
        // A line break of the text starts the count again.
        QTest::newRow("ownBreaks") << QString(limit - 1, 'a') + '\n' + QString(limit - 1, 'b')
                                   << QList<int>{limit - 1, limit - 1};
        // The emoji takes two UTF-16 units, at positions limit - 1 and limit. A cut at the limit
        // would split them, so the first line ends one unit early and the next holds 2 + 1 = 3.
        QTest::newRow("surrogatePairAtTheCut")
            << QString(limit - 1, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + "b"
            << QList<int>{limit - 1, 3};
    }

    void boundedLines()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, lineLengths);
        const QString bounded = MessageTextDialog::boundedLines(text);
        QList<int> lengths;
        for (const QString &line : bounded.split('\n'))
            lengths.append(int(line.size()));
        QCOMPARE(lengths, lineLengths);
        // Only line breaks were added.
        QString joined = bounded;
        // Breaks are removed from both sides because a row such as ownBreaks has its own.
        QCOMPARE(joined.remove('\n'), QString(text).remove('\n'));
    }

    void showsTheWholeTextReadOnly()
    {
        // The text has no line breaks, so removing them from the view's text must give it back
        // exactly.
        const QString text = QString(3 * 1024 * 1024, 'x');
        QWidget window;
        auto *dialog = new MessageTextDialog(QStringLiteral("Ana"), text, &window);
        QCOMPARE(dialog->accessibleName(), QStringLiteral("Ana"));
        QVERIFY(dialog->view()->isReadOnly());
        QCOMPARE(dialog->view()->toPlainText().remove('\n'), text);
        QVERIFY(!dialog->view()->accessibleName().isEmpty());
    }
};

QTEST_MAIN(MessageTextDialogTest)
#include "message_text_dialog_test.moc"
