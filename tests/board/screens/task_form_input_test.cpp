// The task form driven as a user drives it, with the program's look and input rules: typing
// with Shift pressed on its own into the second field, a member picked by Enter or a click on
// its row, the wheel over a drop-down, and what the form then sends.
#include "board/screens/task_form.h"
#include "board/widgets/chip_flow.h"
#include "board/widgets/member_picker.h"
#include "global/widgets/chip.h"
#include "global/widgets/rich_text_box.h"
#include "global/widgets/rich_text_toolbar.h"
#include "global/widgets/theme.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/json/json_read.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/board/support/form_host.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

using namespace pelorin;
using board::BoardDialog;
using board::TaskForm;
using testing::BoardViewsFixture;
using testing::Reply;

namespace {

QWidget *chipNamed(board::ChipFlow *flow, const QString &name)
{
    for (QWidget *chip : flow->chips()) {
        if (static_cast<global::Chip *>(chip)->text() == name)
            return chip;
    }
    return nullptr;
}

} // namespace

class TaskFormInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        global::Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void typedPickedAndTurnedLikeAUser()
    {
        BoardViewsFixture f;
        f.env.backend.on("POST", "/board/tasks/", Reply::json(201, QJsonObject{{"id", "n1"}}));
        testing::FormHost host;
        QPointer<TaskForm> form =
            BoardDialog::openNew<TaskForm>(host.page, *f.env.container, std::nullopt);
        QTRY_VERIFY(!form->statusChips()->chips().isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), form->titleField());
        testing::typeText(QStringLiteral("Ship it"));

        // The second field takes its text, capitals and all.
        testing::clickOn(form->descriptionBox()->editor()->viewport());
        testing::typeText(QStringLiteral("Fix the Login Bug"));
        QCOMPARE(form->titleField()->text(), QStringLiteral("Ship it"));

        // The wheel over a drop-down that has no focus leaves its value alone.
        QTRY_VERIFY(form->projectBox()->isVisible());
        const int project = form->projectBox()->currentIndex();
        testing::turnWheelOver(form->projectBox(), -1);
        testing::turnWheelOver(form->projectBox(), 1);
        QCOMPARE(form->projectBox()->currentIndex(), project);

        // Enter with suggestions listed and none highlighted sends nothing; a click on a row
        // picks it.
        global::TypeAheadField *members = form->assigneePicker()->field();
        QVERIFY(testing::scrollIntoView(members));
        testing::clickOn(members);
        testing::typeText(QStringLiteral("Ann"));
        QTRY_VERIFY(!members->suggestions().isEmpty());
        QCOMPARE(members->suggestions().first().title, QStringLiteral("Ann Lee"));
        testing::tapKey(Qt::Key_Return);
        QVERIFY(members->isPopupVisible());
        QVERIFY(f.env.backend.requestsTo("POST", "/board/tasks/").isEmpty());
        QAbstractItemView *rows = testing::shownSuggestions(&host.frame);
        QVERIFY(rows);
        testing::clickRow(rows, 0);
        QCOMPARE(form->assigneeIds(), QStringList{QStringLiteral("u1")});

        QWidget *done = chipNamed(form->statusChips(), QStringLiteral("Done"));
        QVERIFY(testing::scrollIntoView(done));
        testing::clickOn(done);
        QVERIFY(testing::scrollIntoView(form->submitButton()));
        testing::clickOn(form->submitButton());
        QVERIFY(f.waitForRequests("POST", "/board/tasks/"));
        const QJsonObject sent =
            platform::readObject(f.env.backend.requestsTo("POST", "/board/tasks/").first().body);
        QCOMPARE(sent.value("title").toString(), QStringLiteral("Ship it"));
        QVERIFY2(sent.value("description").toString().contains(u"Fix the Login Bug"),
                 qPrintable(sent.value("description").toString()));
        QCOMPARE(sent.value("assignees").toArray(), QJsonArray{QStringLiteral("u1")});
        QCOMPARE(sent.value("status").toString(), QStringLiteral("s2"));
    }

    // Tab goes from the title to the description, past the formatting buttons: the typing after
    // it lands in the description as typed, with no button toggled by a space. Alt+F10 reaches
    // the buttons, Escape goes back to the text.
    void tabFromTheTitleGoesToTheDescription()
    {
        BoardViewsFixture f;
        testing::FormHost host;
        QPointer<TaskForm> form =
            BoardDialog::openNew<TaskForm>(host.page, *f.env.container, std::nullopt);
        QTRY_COMPARE(QApplication::focusWidget(), form->titleField());
        testing::typeText(QStringLiteral("Ship it"));
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->descriptionBox()->editor());
        testing::typeText(QStringLiteral("Fix the Login Bug"));
        QTextEdit *editor = form->descriptionBox()->editor();
        QCOMPARE(editor->toPlainText(), QStringLiteral("Fix the Login Bug"));
        QTextCursor all(editor->document());
        all.select(QTextCursor::Document);
        QVERIFY(all.charFormat().fontWeight() != QFont::Bold);
        QCOMPARE(form->titleField()->text(), QStringLiteral("Ship it"));

        testing::pressChord({Qt::Key_Alt}, Qt::Key_F10);
        auto *onBar = qobject_cast<QToolButton *>(QApplication::focusWidget());
        QVERIFY(onBar);
        QVERIFY(form->descriptionBox()->toolbar()->isAncestorOf(onBar));
        testing::tapKey(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), editor);
        QVERIFY(form->isVisible());
    }
};

QTEST_MAIN(TaskFormInputTest)
#include "task_form_input_test.moc"
