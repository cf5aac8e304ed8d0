/*
 * Fills in, submits and edits meetings through the schedule form and checks both what the user
 * sees and the JSON that reaches a scripted backend. Each Form opens the dialog in a shown tab, to
 * create a meeting when none is given and to edit it otherwise. The rooms arrive later through the
 * event loop, so cases that depend on the room list wait for it first. A successful save closes
 * the dialog, while a refusal or a missing field leaves it open with a message in the frame. The
 * time zone is set once for the whole run, because local times are sent as UTC.
 */
#include "meetings/screens/schedule_meeting_form.h"

#include "global/widgets/chip.h"
#include "global/widgets/toggle_switch.h"
#include "meetings/models/meeting.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/time_picker_dialog.h"
#include "platform/state/provider_container.h"
#include "tests/meetings/meet_tab_fixtures.h"
#include "tests/support/user_input.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>

#include <ctime>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::Reply;

namespace {

// The dates used below lie on both sides of this day: 15 January is ahead of it, 1 December 2024
// behind it.
const QDateTime now(QDate(2025, 1, 10), QTime(12, 0));

// An opened form with its backend. Without a meeting the form creates one; with a meeting it edits
// that one. Any status but 201 in scheduled makes creation fail with that very reply.
struct Form
{
    explicit Form(std::optional<Meeting> meeting = std::nullopt,
                  Reply scheduled = Reply::json(201, QJsonObject{}),
                  QJsonArray rooms = {testing::roomJson("r1", "Atlas"),
                                      testing::roomJson("r2", "Harbor")})
        : tab(now)
    {
        tab.env.backend.on("GET", "/meet/rooms/", Reply::json(200, testing::roomsPage(rooms)));
        tab.env.backend.on("GET", "/meet/meetings/", Reply::json(200, QJsonArray{}));
        // Captures the reply by value, since the handler runs long after the constructor's
        // parameter is gone. On 201 the reply's own body is ignored: the request is echoed with an
        // id added, so the saved meeting matches what the form sent.
        tab.env.backend.on("POST", "/meet/meetings/", [scheduled](const auto &request) {
            if (scheduled.status != 201)
                return scheduled;
            QJsonObject saved = request.json().toObject();
            saved.insert("id", "new-1");
            return Reply::json(201, saved);
        });
        // An update leaves out the room, so the echo has to add one to look like a full meeting.
        tab.env.backend.on("PATCH", "/meet/meetings/:id/", [](const auto &request) {
            QJsonObject saved = request.json().toObject();
            saved.insert("id", request.pathParam("id"));
            saved.insert("room", "r1");
            return Reply::json(200, saved);
        });
        page = new QWidget;
        // The page is shown and the window exposed before the form opens, as focus and visibility
        // checks need a window on screen.
        tab.show(page);
        (void)QTest::qWaitForWindowExposed(&tab.frame);
        dialog = ScheduleMeetingForm::open(page, *tab.env.container, std::move(meeting));
        form = qobject_cast<ScheduleMeetingForm *>(dialog->content());
    }

    // Leaves a form that passes validation. It relies on the two default rooms and waits for them,
    // so a Form built with another number of rooms would time out here.
    void fillValid()
    {
        QTRY_COMPARE(form->roomField()->count(), 2);
        form->roomField()->setCurrentIndex(0);
        // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex, so
        // the signal is sent by hand.
        Q_EMIT form->roomField()->activated(0);
        // The spaces are there on purpose: one case checks that they are trimmed when sent,
        // another that they stay in the field after a refusal.
        form->titleField()->setText("  Plan  ");
        form->descriptionField()->setPlainText("Agenda");
        // With the time below this is 9:00 in Paris, one hour ahead of UTC in January, so 08:00
        // UTC is expected in the request.
        form->setDate(QDate(2025, 1, 15));
        form->setTime(QTime(9, 0));
    }

    // Searches from the newest request back and looks at the method alone, not the path. With no
    // match it returns an empty object, whose values read as empty strings, so wait for the
    // request before checking that a value is empty.
    QJsonObject sent(const QString &method)
    {
        const auto requests = tab.env.backend.requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
            if (it->method == method)
                return it->json().toObject();
        }
        return {};
    }

    testing::MeetTab tab;
    QWidget *page = nullptr;
    // Both pointers turn null when their object is deleted, so a case can wait for the form to
    // close.
    QPointer<MeetingDialog> dialog;
    QPointer<ScheduleMeetingForm> form;
};

// True when the whole of widget shows, cut by none of the widgets it lies in.
bool wholeShown(const QWidget *widget)
{
    // Carries the widget's rectangle up through its parents and clips it at each one. A widget 20
    // high at y 90 in a parent 100 high keeps only 10, so the sizes differ and the result is
    // false.
    QRect shown = widget->rect();
    // Stops at the window, whose position is relative to the screen and not to a parent.
    for (const QWidget *at = widget; !at->isWindow() && at->parentWidget();
         at = at->parentWidget()) {
        shown.translate(at->pos());
        shown &= at->parentWidget()->rect();
    }
    // Only the size is compared, because by now the rectangle is in the window's coordinates.
    return widget->isVisible() && shown.size() == widget->size();
}

// The id m7 is what the update's path contains, and the start, 20 January at 14:30, is what the
// edit cases expect on the buttons.
Meeting meeting(const QString &type, const QJsonValue &rule, const QString &room = "r1")
{
    return Meeting::fromJson(testing::meetingJson("m7",
                                                  "Sync",
                                                  QDateTime(QDate(2025, 1, 20), QTime(14, 30)),
                                                  "999988887777",
                                                  type,
                                                  rule,
                                                  room));
}

} // namespace

class ScheduleMeetingFormTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other cases, so each of them sees the same zone.
    void initTestCase()
    {
        qputenv("TZ", "Europe/Paris");
        // Makes the C library take up the TZ value just set.
        tzset();
    }

    void incompleteFormSaysSo()
    {
        Form f;
        // With the rooms loaded, the room error can only mean that none was chosen.
        QTRY_COMPARE(f.form->roomField()->count(), 2);
        QCOMPARE(f.dialog->titleLabel()->text(), QStringLiteral("Schedule Meeting"));
        QCOMPARE(f.form->submitButton()->text(), QStringLiteral("Schedule"));
        QTest::mouseClick(f.form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(f.tab.frame.currentMessage(),
                     QStringLiteral("Please complete all required fields"));
        QCOMPARE(f.form->roomError()->text(), QStringLiteral("Room is required"));
        QCOMPARE(f.form->titleError()->text(), QStringLiteral("Required field"));
        QCOMPARE(f.form->descriptionError()->text(), QStringLiteral("Required field"));
        // The refusal must come from the form itself, before anything is sent.
        QVERIFY(f.tab.env.backend.requestsTo("POST", "/meet/meetings/").isEmpty());
        QVERIFY(f.dialog);
    }

    void enterInTheTitleSubmits()
    {
        Form f;
        QTRY_COMPARE(f.form->roomField()->count(), 2);
        f.form->titleField()->setFocus();
        // The same message as after a click on the button shows that Return went through the same
        // check.
        QTest::keyClick(f.form->titleField(), Qt::Key_Return);
        QTRY_COMPARE(f.tab.frame.currentMessage(),
                     QStringLiteral("Please complete all required fields"));
        QCOMPARE(f.form->descriptionError()->text(), QStringLiteral("Required field"));
    }

    void missingDateOrTimeSaysSo()
    {
        Form f;
        // A second form, built without its own dialog and parented to the page, so that submit can
        // be called on it directly.
        auto *fresh = new ScheduleMeetingForm(*f.tab.env.container, std::nullopt, f.page);
        // Everything but the time.
        QTRY_COMPARE(fresh->roomField()->count(), 2);
        fresh->roomField()->setCurrentIndex(1);
        Q_EMIT fresh->roomField()->activated(1);
        fresh->titleField()->setText("T");
        fresh->descriptionField()->setPlainText("D");
        fresh->setDate(QDate(2025, 1, 15));
        fresh->submit();
        QTRY_COMPARE(f.tab.frame.currentMessage(),
                     QStringLiteral("Please complete all required fields"));
        // The title was given, so it has no error line: the message comes from the missing time
        // alone.
        QVERIFY(fresh->titleError()->text().isEmpty());
    }

    void rulesSent_data()
    {
        QTest::addColumn<bool>("recurring");
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("rule");
        // The taps count from Monday as 0, so this taps Wednesday and then Monday. The rule lists
        // them in week order, not in the order tapped.
        QTest::newRow("wedThenMon") << true << QList<int>{2, 0} << "recurring"
                                    << "FREQ=WEEKLY;BYDAY=MO,WE";
        // Recurring without a day still goes out as recurring, with no rule text.
        QTest::newRow("recurringWithoutDays") << true << QList<int>{} << "recurring"
                                              << "";
        // Tuesday and Thursday are chosen before the switch goes off; neither they nor the
        // recurring type may reach the request.
        QTest::newRow("offWithDaysChosenBefore") << false << QList<int>{1, 3} << "scheduled"
                                                 << "";
    }

    void rulesSent()
    {
        QFETCH(bool, recurring);
        QFETCH(QList<int>, taps);
        QFETCH(QString, type);
        QFETCH(QString, rule);
        Form f;
        f.fillValid();
        // Switched on in every row first, so the day chips can be clicked; the row's own value is
        // set after the taps.
        f.form->recurringSwitch()->setChecked(true);
        for (int day : taps)
            QTest::mouseClick(f.form->dayChips().at(day), Qt::LeftButton);
        f.form->recurringSwitch()->setChecked(recurring);
        QTest::mouseClick(f.form->submitButton(), Qt::LeftButton);
        // The body is only read once the request is there.
        QTRY_COMPARE(f.tab.env.backend.requestsTo("POST", "/meet/meetings/").size(), 1);
        const QJsonObject body = f.sent("POST");
        QCOMPARE(body.value("meeting_type").toString(), type);
        // A null or absent value also reads as an empty string, so the rows without a rule accept
        // either.
        QCOMPARE(body.value("recurrence_rule").toString(), rule);
    }

    void createSendsTrimmedTextsAndTheStartInUtc()
    {
        Form f;
        f.fillValid();
        QTest::mouseClick(f.form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(f.tab.frame.currentMessage(), QStringLiteral("Meeting scheduled"));
        const QJsonObject body = f.sent("POST");
        QCOMPARE(body.value("title").toString(), QStringLiteral("Plan"));
        QCOMPARE(body.value("room").toString(), QStringLiteral("r1"));
        // Equal QDateTime values mean the same instant, so the check doesn't hang on how the zone
        // is written.
        QCOMPARE(QDateTime::fromString(body.value("start_time").toString(), Qt::ISODateWithMs),
                 QDateTime(QDate(2025, 1, 15), QTime(8, 0), Qt::UTC));
        QTRY_VERIFY(!f.dialog);
    }

    void blankTitlePassesAndIsSentEmpty()
    {
        Form f;
        f.fillValid();
        // Spaces alone count as filled in, and trimming then leaves nothing to send.
        f.form->titleField()->setText("   ");
        QTest::mouseClick(f.form->submitButton(), Qt::LeftButton);
        // Needed before the check below, which would also pass if nothing had been sent.
        QTRY_COMPARE(f.tab.env.backend.requestsTo("POST", "/meet/meetings/").size(), 1);
        QCOMPARE(f.sent("POST").value("title").toString(), QString());
    }

    void savedMeetingReloadsItsDay()
    {
        Form f;
        f.fillValid();
        auto &container = *f.tab.env.container;
        const auto day = upcomingMeetingsProvider(QDate(2025, 1, 15));
        // Watching the saved meeting's day causes the first GET. The second one, after the save,
        // shows that this day was loaded afresh.
        auto held = container.watch(day, f.page, [](const auto &) {});
        QTRY_COMPARE(f.tab.env.backend.requestsTo("GET", "/meet/meetings/").size(), 1);
        QTest::mouseClick(f.form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(f.tab.env.backend.requestsTo("GET", "/meet/meetings/").size(), 2);
        QCOMPARE(
            f.tab.env.backend.requestsTo("GET", "/meet/meetings/").last().queryValue("start_date"),
            QStringLiteral("2025-01-15"));
    }

    void refusedCreationKeepsTheForm()
    {
        // The text of the refusal has to reach the user, so "bad room" must turn up at the end of
        // the message.
        Form f(std::nullopt, Reply::raw(400, "bad room"));
        f.fillValid();
        QTest::mouseClick(f.form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(f.tab.frame.currentMessage(),
                     QStringLiteral("Error: Exception: Schedule meeting failed: bad room"));
        QVERIFY(f.dialog);
        // The field keeps what was typed, spaces included: trimming touches only what is sent.
        QCOMPARE(f.form->titleField()->text(), QStringLiteral("  Plan  "));
    }

    void editPrefill_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("recurring");
        QTest::addColumn<QList<int>>("chosen");
        QTest::newRow("tueThu") << "recurring"
                                << "FREQ=WEEKLY;BYDAY=TU,TH" << true << QList<int>{1, 3};
        QTest::newRow("countAfterTheDay") << "recurring"
                                          << "FREQ=WEEKLY;BYDAY=MO;COUNT=5" << true << QList<int>{};
        QTest::newRow("noByDay") << "recurring"
                                 << "FREQ=WEEKLY" << true << QList<int>{};
        // The type decides, not the rule: a scheduled meeting shows no days even though its rule
        // names two.
        QTest::newRow("scheduledWithARule") << "scheduled"
                                            << "FREQ=WEEKLY;BYDAY=TU,TH" << false << QList<int>{};
    }

    void editPrefill()
    {
        QFETCH(QString, type);
        QFETCH(QString, rule);
        QFETCH(bool, recurring);
        QFETCH(QList<int>, chosen);
        Form f(meeting(type, rule));
        // These values come from the meeting itself and are checked without waiting, unlike the
        // room name, which needs the room list.
        QCOMPARE(f.dialog->titleLabel()->text(), QStringLiteral("Edit Meeting"));
        QCOMPARE(f.form->submitButton()->text(), QStringLiteral("Update"));
        QCOMPARE(f.form->titleField()->text(), QStringLiteral("Sync"));
        QCOMPARE(f.form->dateButton()->text(), QStringLiteral("2025-01-20"));
        QCOMPARE(f.form->timeButton()->text(), QStringLiteral("2:30 PM"));
        QCOMPARE(f.form->recurringSwitch()->isChecked(), recurring);
        // Chip 0 is Monday and chip 6 Sunday, so TU,TH must mark 1 and 3 and leave the other five
        // off.
        for (int day = 0; day < 7; ++day)
            QCOMPARE(f.form->dayChips().at(day)->isChecked(), chosen.contains(day));
        // The update carries no room: the field only shows it.
        QTRY_COMPARE(f.form->roomField()->currentText(), QStringLiteral("Atlas"));
        QVERIFY(!f.form->roomField()->isEnabled());
    }

    void updateSendsNoRoomAndSaysSo()
    {
        Form f(meeting("scheduled", QJsonValue::Null, "r-not-loaded"));
        // Before the rooms arrive the index would be -1 anyway. With two rooms listed, -1 means
        // that the meeting's room is not among them.
        QTRY_COMPARE(f.form->roomField()->count(), 2);
        QCOMPARE(f.form->roomField()->currentIndex(), -1);
        // Having no room selected must not block an update as it does a creation.
        QTest::mouseClick(f.form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(f.tab.frame.currentMessage(), QStringLiteral("Meeting updated"));
        const auto patches = f.tab.env.backend.requestsTo("PATCH", "/meet/meetings/m7/");
        QCOMPARE(patches.size(), 1);
        QVERIFY(!patches.first().json().toObject().contains("room"));
        QTRY_VERIFY(!f.dialog);
    }

    void roomChoicesOnePerId()
    {
        const QList<MeetingRoom> rooms{MeetingRoom::fromJson(testing::roomJson("a", "First")),
                                       MeetingRoom::fromJson(testing::roomJson("b", "Other")),
                                       MeetingRoom::fromJson(testing::roomJson("a", "Renamed"))};
        // Id "a" comes twice: the choice keeps the place of the first entry but the name of the
        // last, giving Renamed, Other.
        const QList<MeetingRoom> choices = ScheduleMeetingForm::roomChoices(rooms);
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices.at(0).id, QStringLiteral("a"));
        QCOMPARE(choices.at(0).name, QStringLiteral("Renamed"));
        QCOMPARE(choices.at(1).name, QStringLiteral("Other"));
    }

    void roomsThatFailedToLoad()
    {
        // Sets up its own tab, because Form answers the room request with success in every case.
        testing::MeetTab tab(now);
        tab.env.backend.on("GET", "/meet/rooms/", Reply::raw(500, "down"));
        auto *page = new QWidget;
        tab.show(page);
        MeetingDialog *dialog = ScheduleMeetingForm::open(page, *tab.env.container, std::nullopt);
        auto *form = qobject_cast<ScheduleMeetingForm *>(dialog->content());
        QTRY_VERIFY(form->roomFailedLabel()->isVisible());
        QCOMPARE(form->roomFailedLabel()->text(), QStringLiteral("Error loading rooms"));
        QVERIFY(!form->roomField()->isVisible());
    }

    void datePickerOpensInsideItsRange_data()
    {
        QTest::addColumn<QDate>("chosen");
        QTest::addColumn<QDate>("opensOn");
        const QDate today(2025, 1, 10);
        QTest::newRow("none") << QDate() << today;
        QTest::newRow("future") << QDate(2025, 3, 1) << QDate(2025, 3, 1);
        // A meeting already past can't open the picker on its own day, so the picker falls back to
        // today.
        QTest::newRow("pastMeeting") << QDate(2024, 12, 1) << today;
    }

    void datePickerOpensInsideItsRange()
    {
        QFETCH(QDate, chosen);
        QFETCH(QDate, opensOn);
        // An invalid date in the table stands for no date chosen.
        const std::optional<QDate> value =
            chosen.isValid() ? std::optional<QDate>(chosen) : std::nullopt;
        QCOMPARE(ScheduleMeetingForm::pickerInitial(value, QDate(2025, 1, 10)), opensOn);
    }

    // The picker is drawn in the window over the whole of it, on the meeting's time; OK and Enter
    // give the time shown, Escape and Cancel leave the form's time as it was.
    void timePickerGivesItsTime_data()
    {
        // A key of 0 means that the row clicks the named button instead.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ok") << 0 << "OK"
                            << "4:45 PM";
        QTest::newRow("enter") << int(Qt::Key_Return) << QString() << "4:45 PM";
        QTest::newRow("escape") << int(Qt::Key_Escape) << QString() << "2:30 PM";
        QTest::newRow("cancel") << 0 << "Cancel"
                                << "2:30 PM";
    }

    void timePickerGivesItsTime()
    {
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(QString, shown);
        Form f(meeting("scheduled", QJsonValue::Null));
        QTest::mouseClick(f.form->timeButton(), Qt::LeftButton);
        // Turns null once the picker is deleted, which the case waits for after the key or click.
        QPointer<TimePickerDialog> picker = f.tab.frame.findChild<TimePickerDialog *>();
        QVERIFY(picker);
        QTRY_VERIFY(picker->isVisible());
        // The picker is a child widget filling the frame, not a separate window.
        QVERIFY(!picker->isWindow());
        QCOMPARE(picker->geometry(), f.tab.frame.rect());
        QCOMPARE(picker->accessibleName(), QStringLiteral("Select time"));
        QCOMPARE(picker->editor()->accessibleName(), QStringLiteral("Time"));
        // The line edit inside the time editor is a widget of its own, so its name is checked as
        // well.
        QCOMPARE(picker->editor()->findChild<QLineEdit *>()->accessibleName(),
                 QStringLiteral("Time"));
        QCOMPARE(picker->editor()->time(), QTime(14, 30));
        QTRY_VERIFY(picker->editor()->hasFocus());
        // Moves away from 2:30 PM before closing, so the rows that give up must show the old time
        // and the others 4:45 PM.
        picker->editor()->setTime(QTime(16, 45));
        if (key != 0)
            QTest::keyClick(picker->editor(), Qt::Key(key));
        else
            QTest::mouseClick(picker->button(button), Qt::LeftButton);
        QTRY_VERIFY(!picker);
        QTRY_COMPARE(f.form->timeButton()->text(), shown);
        // Escape and Enter must stop at the picker and not close or submit the form beneath it.
        QVERIFY(f.dialog);
    }

    // The dialog grows with what its body shows: the day chips once Recurring is switched on,
    // the error lines after a refused submit. Nothing is left below or above its edges.
    void dialogGrowsWithItsBody_data()
    {
        QTest::addColumn<bool>("recurring");
        QTest::newRow("recurring") << true;
        QTest::newRow("refused submit") << false;
    }

    void dialogGrowsWithItsBody()
    {
        QFETCH(bool, recurring);
        Form f;
        QTRY_COMPARE(f.form->roomField()->count(), 2);
        QTRY_VERIFY(f.dialog->isVisible());
        if (recurring) {
            testing::clickOn(f.form->recurringSwitch());
            QTRY_VERIFY(f.form->dayChips().constLast()->isVisible());
        } else {
            testing::clickOn(f.form->submitButton());
            QTRY_VERIFY(f.form->descriptionError()->isVisible());
        }
        auto *scroll = f.form->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // A maximum of 0 means there is nothing to scroll. It is waited for, since the dialog may
        // take its new size only after the layout has run.
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
        // The room field and the submit button are checked in both rows, so neither may be cut off
        // by the growth.
        QVERIFY(wholeShown(f.form->roomField()));
        QVERIFY(wholeShown(f.form->submitButton()));
        if (recurring) {
            // Each chip is checked, as a row too narrow or too low could cut just some of them;
            // the name tells which one failed.
            for (const global::Chip *chip : f.form->dayChips())
                QVERIFY2(wholeShown(chip), qPrintable(chip->accessibleName()));
        } else {
            QVERIFY(wholeShown(f.form->roomError()));
            QVERIFY(wholeShown(f.form->descriptionError()));
        }
    }

    void tapOutsideClosesWithoutSaving()
    {
        Form f;
        // A complete form, so a missing POST can't be put down to a failed check.
        f.fillValid();
        // The dialog's own widget reaches into the window's corner, so this point hits it outside
        // the panel.
        QTest::mouseClick(f.dialog, Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(!f.dialog);
        QVERIFY(f.tab.env.backend.requestsTo("POST", "/meet/meetings/").isEmpty());
    }
};

QTEST_MAIN(ScheduleMeetingFormTest)
#include "schedule_meeting_form_test.moc"
