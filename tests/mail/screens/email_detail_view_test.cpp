/*
 * Builds the detail view from demo messages and checks its header, body, summary buttons and app
 * bar. The second constructor argument picks the form: false gives a pane without an app bar, true
 * a page with a bar and a back button. Most parts are looked up by object name, so renaming a
 * widget in the view breaks these tests even when it looks the same.
 */
#include "mail/screens/email_detail_view.h"

#include "mail/models/mail_demo_data.h"
#include "mail/widgets/spaced_text_block.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace pelorin::mail;

class EmailDetailViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsHeaderAroundFixedBody_data()
    {
        // An index into demoEmails(), so reordering the demo data breaks these rows. The letter is
        // the first character of the sender: "Client XYZ" gives "C".
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("time");
        QTest::newRow("meetingReschedule") << 5 << "C"
                                           << "Client XYZ"
                                           << "2:30 PM";
        QTest::newRow("newFeatureLaunch") << 0 << "P"
                                          << "Product Team"
                                          << "10:30 AM";
    }

    void showsHeaderAroundFixedBody()
    {
        QFETCH(int, position);
        QFETCH(QString, letter);
        QFETCH(QString, sender);
        QFETCH(QString, time);
        const Email email = demoEmails().at(position);
        EmailDetailView view(email, false);
        view.resize(900, 700);
        view.show();

        QCOMPARE(view.avatar()->text(), letter);
        QCOMPARE(view.findChild<QLabel *>(QStringLiteral("emailSender"))->text(), sender);
        QCOMPARE(view.findChild<QLabel *>(QStringLiteral("emailTime"))->text(), time);
        QCOMPARE(view.findChild<QLabel *>(QStringLiteral("emailSubject"))->text(), email.subject);
        QStringList buttons;
        for (QPushButton *button : view.summaryButtons())
            buttons.append(button->text());
        QCOMPARE(buttons,
                 (QStringList{"Convert to Tasks",
                              QStringLiteral("Create Meeting with ") + sender,
                              QStringLiteral("Chat with ") + sender}));
        // The body comes from the static bodyText() and not from the message, so both rows expect
        // the same text.
        auto *body = view.findChild<SpacedTextBlock *>(QStringLiteral("emailBody"));
        QCOMPARE(body->text(), EmailDetailView::bodyText());
        // The preview is not shown anywhere in the view.
        for (QLabel *label : view.findChildren<QLabel *>())
            QVERIFY(!label->text().contains(email.preview));
    }

    // Sender and subject carry markup that a label left on automatic format would render. The
    // avatar takes the first character as it stands, so "<b>Eve</b>" gives "<".
    void textIsPlain()
    {
        Email email = demoEmails().at(0);
        email.sender = QStringLiteral("<b>Eve</b>");
        email.subject = QStringLiteral("<i>hello</i>");
        EmailDetailView view(email, true);
        for (QLabel *label : view.findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(view.avatar()->text(), QStringLiteral("<"));
    }

    void pageHasAppBarWithBack()
    {
        const Email email = demoEmails().at(5);
        EmailDetailView pane(email, false);
        QVERIFY(!pane.appBar());

        EmailDetailView page(email, true);
        page.resize(700, 600);
        page.show();
        QVERIFY(page.appBar());
        auto *title = page.findChild<QLabel *>(QStringLiteral("emailPageTitle"));
        QCOMPARE(title->accessibleName(), email.subject);
        QCOMPARE(title->text(), email.subject);
        // The spy has to be connected before the click, or the signal would go uncounted.
        QSignalSpy back(&page, &EmailDetailView::backRequested);
        QTest::mouseClick(page.findChild<QToolButton *>(QStringLiteral("backButton")),
                          Qt::LeftButton);
        QCOMPARE(back.count(), 1);
    }

    void summaryButtonsStackWhenNarrow()
    {
        EmailDetailView view(demoEmails().at(1), false);
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto buttons = view.summaryButtons();
        // Equal y means that the first and third buttons share a row at width 1000. After
        // shrinking to 440 the third must lie lower, which is polled because the new layout may
        // come later than resize().
        QCOMPARE(buttons.at(0)->y(), buttons.at(2)->y());
        view.resize(440, 700);
        QTRY_VERIFY(buttons.at(2)->y() > buttons.at(0)->y());
        // Stacking must leave no button narrower than its own minimum hint, or its caption could
        // be cut.
        for (QPushButton *button : buttons)
            QVERIFY(button->width() >= button->minimumSizeHint().width());
    }
};

QTEST_MAIN(EmailDetailViewTest)
#include "email_detail_view_test.moc"
