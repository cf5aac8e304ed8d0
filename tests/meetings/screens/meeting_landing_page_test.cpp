/*
 * Drives the landing page of a public meeting link against a fake backend and a fake desktop, and
 * checks what the user sees and what goes out. The Landing fixture scripts the reply to the join
 * request, then builds and shows the page on a fixed clock. Tests fill in the fields, press the
 * button and read back recorded requests, opened addresses and frame messages. Joining is
 * asynchronous, so its outcomes are polled.
 */
#include "meetings/screens/meeting_landing_page.h"

#include "global/widgets/desktop_actions.h"
#include "global/widgets/theme.h"
#include "tests/meetings/meet_tab_fixtures.h"
#include "tests/support/settle.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::Reply;

namespace {

const QString joinPath = QStringLiteral("/meet/public_join_meeting/");

class FakeDesktop : public global::DesktopActions
{
public:
    void copyText(const QString &text) override { copied = text; }
    bool openExternally(const QUrl &url) override
    {
        // Recorded before the answer is given, so a launch the desktop refuses still counts:
        // launchFailures expects one entry when opens is false.
        opened.append(url);
        return opens;
    }

    bool opens = true;
    QString copied;
    QList<QUrl> opened;
};

struct Landing
{
    Landing(const QString &id, std::optional<QString> password, Reply reply)
        : tab(QDateTime(QDate(2025, 12, 13), QTime(20, 0)))
        , desktop(std::make_shared<FakeDesktop>())
    {
        // Scripted before the page exists, so even the earliest join finds its answer.
        tab.env.backend.on("POST", joinPath, reply);
        page = new MeetingLandingPage(*tab.env.container, id, password);
        page->setDesktopActions(desktop);
        tab.show(page);
    }

    // Join bodies in the order they were sent. Built anew at each call, which lets QTRY_COMPARE
    // poll the size.
    QList<QJsonObject> sent() const
    {
        QList<QJsonObject> bodies;
        for (const auto &request : tab.env.backend.requestsTo("POST", joinPath))
            bodies.append(request.json().toObject());
        return bodies;
    }

    void press() { QTest::mouseClick(page->joinButton(), Qt::LeftButton); }

    testing::MeetTab tab;
    std::shared_ptr<FakeDesktop> desktop;
    MeetingLandingPage *page = nullptr;
};

Reply conference()
{
    return Reply::json(200, QJsonObject{{"url", "https://meet.pelorin.app/room/1"}});
}

} // namespace

class MeetingLandingPageTest : public QObject
{
    Q_OBJECT

private slots:
    // Rows pair the raw link parameter with the id sent to the backend and the text shown. Letters
    // and blanks around twelve digits fall away.
    void cleanMeetingId_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("shown");
        QTest::newRow("twelve") << "123456789012"
                                << "123456789012"
                                << "1234 5678 9012";
        QTest::newRow("aroundText") << " abc123456789012xyz "
                                    << "123456789012"
                                    << "1234 5678 9012";
        // Digits past the twelfth are dropped, not refused: the final 3 goes and the join uses the
        // rest.
        QTest::newRow("thirteen") << "1234567890123"
                                  << "123456789012"
                                  << "1234 5678 9012";
        // Grouped as it stands: the blanks count as characters.
        QTest::newRow("split") << " 1234 5678 9012 "
                               << "1234 5678 9012"
                               << "1234  567 8 90 12";
    }

    // In the split row the 14 characters, inner blanks included, are sent unchanged but cut into
    // fours for the label: "1234", " 567", "8 90" and "12". Joined by blanks, they give the
    // doubled gap after 1234.
    void cleanMeetingId()
    {
        QFETCH(QString, parameter);
        QFETCH(QString, id);
        QFETCH(QString, shown);
        QCOMPARE(MeetingLandingPage::cleanMeetingId(parameter), id);
        Landing l(parameter, std::nullopt, conference());
        QCOMPARE(l.page->idLabel()->text().trimmed(), shown);
        l.page->nameField()->setText("  Ana  ");
        l.press();
        QTRY_COMPARE(l.sent().size(), 1);
        QCOMPARE(l.sent().first().value("meeting_id").toString(), id);
        QCOMPARE(l.sent().first().value("display_name").toString(), QStringLiteral("Ana"));
    }

    // The fixture's clock stands at 20:00, so the label must read 20:05, written as 8:05 PM.
    void startTimeIsFiveMinutesAhead()
    {
        Landing l("123456789012", std::nullopt, conference());
        QCOMPARE(l.page->startLabel()->text(), QStringLiteral("December 13, 2025 8:05 PM"));
    }

    void blankNameSendsNothing()
    {
        Landing l("123456789012", std::nullopt, conference());
        l.page->nameField()->setText("   ");
        l.press();
        QVERIFY(l.page->nameError()->isVisible());
        QVERIFY(l.page->joinButton()->isEnabled());
        // A request might still be on its way right after the press, so an empty list proves
        // something only once the container has settled.
        QVERIFY(testing::waitUntilSettled(*l.tab.env.container));
        QVERIFY(l.sent().isEmpty());
    }

    // An absent password and an empty one differ: std::nullopt hides the field and leaves the key
    // out of the body, while an empty string shows the field and sends the key with an empty
    // value.
    void passwordParameter_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<QString>("value");
        QTest::newRow("absent") << false << QString();
        QTest::newRow("empty") << true << QString();
        QTest::newRow("given") << true << QStringLiteral(" pw ");
    }

    void passwordParameter()
    {
        QFETCH(bool, given);
        QFETCH(QString, value);
        Landing l(
            "123456789012", given ? std::optional<QString>(value) : std::nullopt, conference());
        QCOMPARE(l.page->passwordField()->isVisible(), given);
        QCOMPARE(l.page->passwordField()->echoMode(), QLineEdit::Password);
        l.page->nameField()->setText("Ana");
        l.press();
        QTRY_COMPARE(l.sent().size(), 1);
        QCOMPARE(l.sent().first().contains("password"), given);
        if (given)
            QCOMPARE(l.sent().first().value("password").toString(), value.trimmed());
        // Launched: the button stays busy; the address went to the launcher.
        QTRY_COMPARE(l.desktop->opened.size(), 1);
        QCOMPARE(l.desktop->opened.first(), QUrl("https://meet.pelorin.app/room/1"));
        QVERIFY(!l.page->joinButton()->isEnabled());
        // Busy, the button holds the progress indicator, not a text.
        QVERIFY(l.page->joinProgress()->isVisible());
        QVERIFY(l.page->joinButton()->text().isEmpty());
    }

    // A link without a password learns from the backend's answer that one is needed. The first
    // refusal reveals the field without a message in the frame, and the button is usable again for
    // the second try.
    void passwordRefusalShowsTheField()
    {
        Landing l("123456789012",
                  std::nullopt,
                  Reply::json(400, QJsonObject{{"error", "Room password required"}}));
        l.page->nameField()->setText("Ana");
        l.press();
        QTRY_VERIFY(l.page->passwordField()->isVisible());
        QVERIFY(l.page->joinButton()->isEnabled());
        QVERIFY(l.tab.frame.currentMessage().isEmpty());
        // Shown, a wrong password is an ordinary failure.
        l.page->passwordField()->setText("nope");
        // Replaces the reply registered by the fixture, so the second press meets a different
        // refusal.
        l.tab.env.backend.on(
            "POST", joinPath, Reply::json(400, QJsonObject{{"error", "Invalid password"}}));
        l.press();
        QTRY_COMPARE(
            l.tab.frame.currentMessage(),
            QStringLiteral("Join failed: Exception: Public join failed: Invalid password"));
        QCOMPARE(l.sent().last().value("password").toString(), QStringLiteral("nope"));
    }

    // The backend agrees to the join in each row, yet no room opens. Only the first row gets as
    // far as the launcher; the other two set opens to true, so their failure must come from the
    // page's own check of the address.
    void launchFailures_data()
    {
        QTest::addColumn<QJsonValue>("url");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        QTest::newRow("refusedByLauncher")
            << QJsonValue("https://meet.pelorin.app/r") << false
            << "Join failed: Exception: Could not launch https://meet.pelorin.app/r";
        QTest::newRow("relative") << QJsonValue("/r/1") << true
                                  << "Join failed: Exception: Could not launch /r/1";
        QTest::newRow("otherScheme")
            << QJsonValue("file:///etc/passwd") << true
            << "Join failed: Exception: Could not launch file:///etc/passwd";
    }

    void launchFailures()
    {
        QFETCH(QJsonValue, url);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        Landing l("123456789012", std::nullopt, Reply::json(200, QJsonObject{{"url", url}}));
        l.desktop->opens = opens;
        l.page->nameField()->setText("Ana");
        l.press();
        QTRY_COMPARE(l.tab.frame.currentMessage(), message);
        QVERIFY(l.page->joinButton()->isEnabled());
        // Only an absolute web address reaches the launcher.
        QCOMPARE(l.desktop->opened.size(), opens ? 0 : 1);
    }

    // The copied link is built from the cleaned id, so the stray x and the blanks are gone, and
    // the password the page was opened with stays out of it.
    void copyLinkCarriesNoPassword()
    {
        Landing l(" x123456789012 ", QStringLiteral("secret"), conference());
        QTest::mouseClick(l.page->copyButton(), Qt::LeftButton);
        QVERIFY(l.desktop->copied.endsWith("/join/123456789012"));
        QVERIFY(!l.desktop->copied.contains("secret"));
        QCOMPARE(l.tab.frame.currentMessage(), QStringLiteral("Meeting link copied"));
    }

    // Last: it puts the program's look on the whole test application.
    void footerLinksAreReadableOnTheGradient()
    {
        // Applied before the page is built, so the links are drawn in the program's colours. Qt
        // Test runs slots in the order declared, which keeps this one last.
        global::Theme::apply(qApp);
        Landing l("123456789012", std::nullopt, conference());
        for (const QString &name : {QStringLiteral("Privacy"), QStringLiteral("Terms")}) {
            QPushButton *link = nullptr;
            for (QPushButton *button : l.page->findChildren<QPushButton *>()) {
                if (button->text() == name)
                    link = button;
            }
            QVERIFY(link);
            QTRY_VERIFY(link->isVisible());
            // The page as drawn: the ground is the commonest colour of the link's place, the
            // text the one farthest from it.
            const QImage shot = l.page->grab(QRect(link->mapTo(l.page, QPoint(0, 0)), link->size()))
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
            QHash<QRgb, int> counts;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x)
                    ++counts[shot.pixel(x, y)];
            }
            // Zero is transparent black. Pixels of an RGB32 image read as opaque, so none equals
            // it, its count is 0, and the first colour met replaces it.
            QRgb ground = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.value() > counts.value(ground))
                    ground = it.key();
            }
            // 1.0 is the ratio of a colour to itself, the lowest there is. Smoothed glyph edges
            // lie between text and ground, so the maximum finds the solid text colour.
            double best = 1.0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                best = std::max(best, contrast(QColor(it.key()), QColor(ground)));
            QVERIFY2(best >= 4.5, qPrintable(name + QStringLiteral(": ") + QString::number(best)));
        }
    }

private:
    // Relative luminance as WCAG defines it: each channel is made linear, then weighted. The
    // weights add up to 1, so black gives 0 and white 1.
    static double luminance(const QColor &color)
    {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
               + 0.0722 * channel(color.blueF());
    }
    // Independent of the argument order, since the lighter colour goes on top. The 0.05 keeps the
    // divisor above zero: black and white give 1.05 / 0.05 = 21.
    static double contrast(const QColor &a, const QColor &b)
    {
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
};

// The generated .moc is included below because the Q_OBJECT class is defined in a source file, not
// in a header.
QTEST_MAIN(MeetingLandingPageTest)
#include "meeting_landing_page_test.moc"
