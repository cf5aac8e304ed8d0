/*
 * Puts the compose form into a bottom sheet on an app frame and checks which texts may be sent and
 * how the sheet closes. QTest runs a slot once for every row of its _data partner, and each run
 * builds its own frame. The send test judges a row twice, by the static canSend and then by
 * clicking Send with the same texts, so rule and button cannot drift apart unnoticed.
 */
#include "mail/screens/compose_email_screen.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin::mail;
using pelorin::global::AppFrame;
using pelorin::global::BottomSheet;

class ComposeEmailScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendChecksToAndSubject_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sends");
        QTest::newRow("bothEmpty") << ""
                                   << ""
                                   << "" << false;
        QTest::newRow("toOnly") << "ana@example.com"
                                << ""
                                << "Hi" << false;
        QTest::newRow("subjectOnly") << ""
                                     << "Hello"
                                     << "Hi" << false;
        QTest::newRow("bothFilled") << "ana@example.com"
                                    << "Hello"
                                    << "" << true;
        // Only emptiness counts, not content: one space in "to" and two in "subject" already pass,
        // so trimming inside canSend would break this row.
        QTest::newRow("spacesCountAsFilled") << " "
                                             << "  "
                                             << "" << true;
        QTest::newRow("anyRecipientText") << "not an address"
                                          << "Hello"
                                          << "" << true;
    }

    void sendChecksToAndSubject()
    {
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, message);
        QFETCH(bool, sends);
        QCOMPARE(ComposeEmailScreen::canSend(to, subject), sends);

        AppFrame frame;
        frame.resize(1000, 700);
        frame.show();
        auto *compose = new ComposeEmailScreen;
        BottomSheet *sheet = frame.showBottomSheet(compose);
        compose->toField()->setText(to);
        compose->subjectField()->setText(subject);
        compose->messageField()->setPlainText(message);
        QTest::mouseClick(compose->sendButton(), Qt::LeftButton);
        // A refused send leaves no trace: with sends false the frame has an empty message and the
        // sheet is not closing.
        QCOMPARE(frame.currentMessage(), sends ? QStringLiteral("Email sent!") : QString());
        QCOMPARE(sheet->isClosing(), sends);
    }

    void closeAndDiscardCloseWithoutMessage_data()
    {
        QTest::addColumn<bool>("byDiscard");
        QTest::newRow("closeButton") << false;
        QTest::newRow("discard") << true;
    }

    void closeAndDiscardCloseWithoutMessage()
    {
        QFETCH(bool, byDiscard);
        AppFrame frame;
        frame.resize(1000, 700);
        frame.show();
        auto *compose = new ComposeEmailScreen;
        BottomSheet *sheet = frame.showBottomSheet(compose);
        // Turns null when the sheet is destroyed, which a raw pointer cannot show; the last check
        // of this test waits for that.
        QPointer<BottomSheet> guard(sheet);
        // Both texts would pass canSend, so the missing message below is due to the button pressed
        // and not to a refused send.
        compose->toField()->setText(QStringLiteral("ana@example.com"));
        compose->subjectField()->setText(QStringLiteral("Hello"));
        if (byDiscard)
            QTest::mouseClick(compose->discardButton(), Qt::LeftButton);
        else
            QTest::mouseClick(compose->closeButton(), Qt::LeftButton);
        QVERIFY(sheet->isClosing());
        QCOMPARE(frame.currentMessage(), QString());
        // The sheet and its typed texts are released once it has closed.
        QTRY_VERIFY(guard.isNull());
    }
};

QTEST_MAIN(ComposeEmailScreenTest)
#include "compose_email_screen_test.moc"
