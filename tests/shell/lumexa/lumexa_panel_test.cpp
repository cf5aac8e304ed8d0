/*
 * Drives a chat panel through its child widgets, found by object name, and checks both its message
 * list and the labels it draws. Sending text adds a user message and, a little later, a reply, so
 * those tests wait for the second message before looking at anything else. The other tests cover
 * controls that must leave the messages and the typed draft alone, the row of connected services
 * with its overflow menu, and the close action. Each test builds its own panel or indicator row,
 * so no state is shared.
 */
#include "shell/lumexa/lumexa_panel.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

using pelorin::shell::ConnectedServices;
using pelorin::shell::LumexaPanel;
using pelorin::shell::LumexaServiceIndicators;

namespace {

// Builds a panel with a width of 420 and an optional close action. An empty service list is
// replaced by the defaults, so a caller that passes {} gets the seven default services and not a
// panel without any.
std::unique_ptr<LumexaPanel> makePanel(ConnectedServices services = {},
                                       std::function<void()> onClose = {})
{
    if (services.isEmpty())
        services = LumexaPanel::defaultConnectedServices();
    auto panel = std::make_unique<LumexaPanel>(420, std::move(onClose), services);
    panel->resize(420, 700);
    return panel;
}

QTextEdit *inputOf(LumexaPanel &panel)
{
    return panel.findChild<QTextEdit *>(QStringLiteral("lumexaInput"));
}

QToolButton *buttonOf(LumexaPanel &panel, const QString &name)
{
    return panel.findChild<QToolButton *>(name);
}

// Collects the texts of all labels that share one object name, in the order findChildren() returns
// them. Comparing the whole list also catches a missing or an extra label.
QStringList textsOf(LumexaPanel &panel, const QString &objectName)
{
    QStringList texts;
    const auto labels = panel.findChildren<QLabel *>(objectName);
    for (const QLabel *label : labels)
        texts.append(label->text());
    return texts;
}

// Sends as a user would, by filling the input and clicking the send button. It returns without
// waiting for the reply, so callers that expect one must wait themselves.
void send(LumexaPanel &panel, const QString &text)
{
    inputOf(panel)->setPlainText(text);
    QTest::mouseClick(buttonOf(panel, QStringLiteral("lumexaSendButton")), Qt::LeftButton);
}

} // namespace

class LumexaPanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendShowsMessageAndReply();
    void notionReplyOffersOpenBoard();
    void blankTextAddsNothing_data();
    void blankTextAddsNothing();
    void addMenuEntriesDoNothing();
    void microphoneDoesNothing();
    void serviceIndicators_data();
    void serviceIndicators();
    void overflowMenuEntriesDoNothing();
    void closeButtonRunsCloseAction();
};

void LumexaPanelTest::sendShowsMessageAndReply()
{
    auto panel = makePanel();
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));

    send(*panel, QStringLiteral("  what is due? "));
    // The reply arrives after the click has returned, so this keeps the event loop running until
    // both messages are there. A plain QCOMPARE could run too early.
    QTRY_COMPARE(panel->messages().size(), 2);
    QVERIFY(!panel->isTyping());
    QVERIFY(inputOf(*panel)->toPlainText().isEmpty());
    QCOMPARE(panel->messages().at(0).type, QStringLiteral("user"));
    // The text is stored and shown exactly as typed, with its outer spaces; only the blank check
    // looks past them.
    QCOMPARE(panel->messages().at(0).content, QStringLiteral("  what is due? "));
    QCOMPARE(panel->messages().at(1).type, QStringLiteral("ai"));

    QCOMPARE(textsOf(*panel, QStringLiteral("lumexaMessageContent")),
             QStringList({QStringLiteral("  what is due? "),
                          QStringLiteral("I'm still learning! Here's what I found for: "
                                         "  what is due? ")}));
    QCOMPARE(textsOf(*panel, QStringLiteral("lumexaSourceBadge")),
             QStringList{QStringLiteral("Lumexa")});
    QCOMPARE(textsOf(*panel, QStringLiteral("lumexaConfidence")),
             QStringList{QStringLiteral("82%")});
    // findChild() also finds hidden widgets, so the typing indicator has to be gone from the
    // panel, not just hidden.
    QVERIFY(!panel->findChild<QWidget *>(QStringLiteral("lumexaTypingIndicator")));
    QVERIFY(!panel->findChild<QWidget *>(QStringLiteral("lumexaActionChip")));
}

void LumexaPanelTest::notionReplyOffersOpenBoard()
{
    auto panel = makePanel();
    panel->show();
    // Capitals on purpose: the word is matched in any case and selects the Notion reply with its
    // 95% confidence and its action.
    send(*panel, QStringLiteral("Plan it in NOTION"));
    QTRY_COMPARE(panel->messages().size(), 2);
    QCOMPARE(textsOf(*panel, QStringLiteral("lumexaSourceBadge")),
             QStringList{QStringLiteral("Notion")});
    QCOMPARE(textsOf(*panel, QStringLiteral("lumexaConfidence")),
             QStringList{QStringLiteral("95%")});

    auto *chip = panel->findChild<QAbstractButton *>(QStringLiteral("lumexaActionChip"));
    QVERIFY(chip);
    QCOMPARE(chip->text(), QStringLiteral("Open Board"));
    // Must be set before the click. It keeps the expected line out of the log and fails the test
    // if that line is not printed, which proves that the action ran.
    QTest::ignoreMessage(QtInfoMsg, "Opening Notion task...");
    chip->click();
    // The chip only logs: the message count stays at two, so the click is not treated as a new
    // message.
    QCOMPARE(panel->messages().size(), 2);
}

void LumexaPanelTest::blankTextAddsNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << QStringLiteral("    ");
    QTest::newRow("lineBreaks") << QStringLiteral("\n\n");
    QTest::newRow("mixed") << QStringLiteral(" \n \n ");
}

void LumexaPanelTest::blankTextAddsNothing()
{
    QFETCH(QString, text);
    auto panel = makePanel();
    send(*panel, text);
    QVERIFY(panel->messages().isEmpty());
    QVERIFY(!panel->isTyping());
    // Refused text stays in the input, unlike sent text, which is cleared.
    QCOMPARE(inputOf(*panel)->toPlainText(), text);
}

void LumexaPanelTest::addMenuEntriesDoNothing()
{
    auto panel = makePanel();
    QMenu *menu = panel->addMenu();
    QVERIFY(menu);
    const QList<QAction *> entries = menu->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0)->text(), QStringLiteral("Create Task"));
    // The data string identifies the entry apart from its visible text.
    QCOMPARE(entries.at(0)->data().toString(), QStringLiteral("task"));
    QCOMPARE(entries.at(1)->text(), QStringLiteral("Send Email"));
    QCOMPARE(entries.at(1)->data().toString(), QStringLiteral("email"));

    // A draft in the input shows that triggering an entry neither sends nor clears what was typed.
    inputOf(*panel)->setPlainText(QStringLiteral("draft"));
    for (QAction *entry : entries)
        entry->trigger();
    QVERIFY(panel->messages().isEmpty());
    QCOMPARE(inputOf(*panel)->toPlainText(), QStringLiteral("draft"));
}

void LumexaPanelTest::microphoneDoesNothing()
{
    auto panel = makePanel();
    inputOf(*panel)->setPlainText(QStringLiteral("draft"));
    QTest::mouseClick(buttonOf(*panel, QStringLiteral("lumexaMicrophoneButton")), Qt::LeftButton);
    QVERIFY(panel->messages().isEmpty());
    QCOMPARE(inputOf(*panel)->toPlainText(), QStringLiteral("draft"));
}

void LumexaPanelTest::serviceIndicators_data()
{
    QTest::addColumn<ConnectedServices>("services");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("inMenu");

    // Marks every given name as connected, so a row only has to list names.
    const auto all = [](const QStringList &names) {
        ConnectedServices services;
        for (const QString &name : names)
            services.append({name, true});
        return services;
    };
    const QStringList five = {QStringLiteral("Slack"),
                              QStringLiteral("Gmail"),
                              QStringLiteral("Notion"),
                              QStringLiteral("Jira"),
                              QStringLiteral("Trello")};
    // Services that are present but not connected give neither a circle nor a menu entry.
    QTest::newRow("noneConnected")
        << ConnectedServices{{QStringLiteral("Slack"), false}, {QStringLiteral("Gmail"), false}}
        << QStringList() << QStringList();
    // Five is the most that fit as circles, so with exactly five there is no overflow menu.
    QTest::newRow("exactlyFive") << all(five) << five << QStringList();
    // With seven connected, the first five get circles and the remaining two, Calendar and Asana,
    // go to the menu in order.
    QTest::newRow("theShellsSeven")
        << LumexaPanel::defaultConnectedServices() << five
        << QStringList({QStringLiteral("Calendar"), QStringLiteral("Asana")});
    QTest::newRow("disconnectedSkipped")
        << ConnectedServices{{QStringLiteral("Slack"), true},
                             {QStringLiteral("Gmail"), false},
                             {QStringLiteral("Notion"), true}}
        << QStringList({QStringLiteral("Slack"), QStringLiteral("Notion")}) << QStringList();
}

void LumexaPanelTest::serviceIndicators()
{
    QFETCH(ConnectedServices, services);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, inMenu);

    LumexaServiceIndicators indicators(services);
    QCOMPARE(indicators.shownServices(), shown);
    QStringList tooltips;
    const auto circles = indicators.findChildren<QLabel *>(QStringLiteral("lumexaServiceCircle"));
    for (const QLabel *circle : circles)
        tooltips.append(circle->toolTip());
    // The circles really drawn must match what shownServices() reports, in the same order.
    QCOMPARE(tooltips, shown);

    // The overflow button exists only when there is something to put in its menu. The return below
    // keeps the rest of the test from using a null button.
    QCOMPARE(indicators.overflowButton() != nullptr, !inMenu.isEmpty());
    if (inMenu.isEmpty())
        return;
    QCOMPARE(indicators.overflowButton()->toolTip(), QStringLiteral("More connected services"));
    QStringList listed;
    const auto entries = indicators.overflowMenu()->actions();
    for (const QAction *entry : entries) {
        listed.append(entry->text());
        QVERIFY(!entry->icon().isNull());
    }
    QCOMPARE(listed, inMenu);
}

void LumexaPanelTest::overflowMenuEntriesDoNothing()
{
    auto panel = makePanel();
    // The default services overflow by two, so this menu exists here.
    QMenu *menu = panel->serviceIndicators()->overflowMenu();
    QVERIFY(menu);
    inputOf(*panel)->setPlainText(QStringLiteral("draft"));
    const auto entries = menu->actions();
    for (QAction *entry : entries)
        entry->trigger();
    QVERIFY(panel->messages().isEmpty());
    QCOMPARE(inputOf(*panel)->toPlainText(), QStringLiteral("draft"));
    // Triggering an overflow entry does not move it into the row: five circles remain.
    QCOMPARE(panel->serviceIndicators()->shownServices().size(), 5);
}

void LumexaPanelTest::closeButtonRunsCloseAction()
{
    int closed = 0;
    // The counter is captured by reference and outlives the panel, which is declared after it.
    // Counting, rather than setting a flag, also catches an action that runs twice.
    auto panel = makePanel({}, [&closed] { ++closed; });
    QToolButton *close = buttonOf(*panel, QStringLiteral("lumexaCloseButton"));
    QVERIFY(close);
    QCOMPARE(close->toolTip(), QStringLiteral("Close panel"));
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(closed, 1);
}

QTEST_MAIN(LumexaPanelTest)
#include "lumexa_panel_test.moc"
