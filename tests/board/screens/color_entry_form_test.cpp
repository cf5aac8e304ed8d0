/*
 * Tests the dialogs that create, edit and delete a status or a label, from their texts to the
 * requests they send. A test builds a BoardViewsFixture, whose backend gives set replies and
 * records requests, and a FormHost, on whose page the form opens and whose message() gives the
 * text shown to the user. It then works the form's widgets and waits for a request, a message or
 * the form's closing. Passing a name, colour and id to openNew gives an edit form; leaving them
 * out gives a create form. Replies are registered before the action that needs them.
 */
#include "board/screens/label_form.h"
#include "board/screens/status_form.h"
#include "board/widgets/form_field.h"
#include "global/widgets/block_color_picker.h"
#include "platform/json/json_read.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/board/support/form_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace pelorin;
using board::BoardDialog;
using board::LabelForm;
using board::StatusForm;
using testing::BoardViewsFixture;
using testing::FormHost;
using testing::Reply;

class ColorEntryFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The type picks the noun in the title and button, and the mode picks the verb: "task" while
    // creating gives "Create Task Status", "project" while editing gives "Update Project Status".
    void textsByTypeAndMode_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("primary");
        QTest::newRow("newTask") << "task" << false << "New Task Status"
                                 << "Create Task Status";
        QTest::newRow("editProject") << "project" << true << "Edit Project Status"
                                     << "Update Project Status";
        QTest::newRow("newSprint") << "sprint" << false << "New Sprint Status"
                                   << "Create Sprint Status";
    }
    void textsByTypeAndMode()
    {
        QFETCH(QString, type);
        QFETCH(bool, edit);
        QFETCH(QString, title);
        QFETCH(QString, primary);
        BoardViewsFixture f;
        FormHost host;
        auto *form = edit ? BoardDialog::openNew<StatusForm>(host.page,
                                                             *f.env.container,
                                                             type,
                                                             QStringLiteral("Doing"),
                                                             QColor(Qt::red),
                                                             QStringLiteral("s1"))
                          : BoardDialog::openNew<StatusForm>(host.page, *f.env.container, type);
        QCOMPARE(form->titleLabel()->text(), title);
        QCOMPARE(form->submitButton()->text(), primary);
        // A form that creates has a null delete control, not a hidden one, so callers must test
        // the pointer before using it.
        QCOMPARE(form->deleteControl() != nullptr, edit);
        QCOMPARE(form->nameField()->text(), edit ? QStringLiteral("Doing") : QString());
        // The comparison covers alpha as well, since rgba() is laid out as AARRGGBB. A new status
        // starts as opaque grey, with 9E in all three colour channels.
        QCOMPARE(form->color().rgba(), edit ? QColor(Qt::red).rgba() : 0xFF9E9E9Eu);
    }

    void labelTextsAndDefault()
    {
        BoardViewsFixture f;
        FormHost host;
        auto *fresh = BoardDialog::openNew<LabelForm>(host.page, *f.env.container);
        QCOMPARE(fresh->titleLabel()->text(), QStringLiteral("New Label"));
        QCOMPARE(fresh->submitButton()->text(), QStringLiteral("Create Label"));
        QCOMPARE(fresh->color().rgba(), 0xFF3F51B5u);
        // The first form is dismissed before the second opens on the same page.
        fresh->dismiss();
        auto *edited = BoardDialog::openNew<LabelForm>(host.page,
                                                       *f.env.container,
                                                       QStringLiteral("bug"),
                                                       QColor(Qt::blue),
                                                       QStringLiteral("l1"));
        QCOMPARE(edited->titleLabel()->text(), QStringLiteral("Edit Label"));
        QCOMPARE(edited->submitButton()->text(), QStringLiteral("Update Label"));
        // The control is returned as a more general type, and the cast gives null if it is not a
        // push button, so it is checked before its text is read.
        auto *remove = qobject_cast<QPushButton *>(edited->deleteControl());
        QVERIFY(remove);
        QCOMPARE(remove->text(), QStringLiteral("Delete"));
    }

    void createSendsTrimmedNameAndColourText()
    {
        BoardViewsFixture f;
        f.env.backend.on("POST", "/board/statuses/", Reply::json(201, QJsonObject{{"id", "n"}}));
        FormHost host;
        // The watch makes the statuses load and keeps a listener on them. This first GET has to be
        // seen before the form is used, so that the second one awaited at the end is the reload
        // after the create.
        f.env.container->watch(board::getAllStatusesProvider, &host.frame, [](const auto &) {});
        QVERIFY(f.waitForRequests("GET", "/board/statuses/"));
        // The form may be deleted once it closes. A QPointer turns null then, where a plain
        // pointer would dangle in the closing check below.
        QPointer<StatusForm> form =
            BoardDialog::openNew<StatusForm>(host.page, *f.env.container, "task");
        form->nameField()->setText(QStringLiteral("  Blocked "));
        // Enter in the name field presses the primary button.
        QTest::keyClick(form->nameField(), Qt::Key_Return);
        QVERIFY(f.waitForRequests("POST", "/board/statuses/"));
        const QByteArray body = f.env.backend.requestsTo("POST", "/board/statuses/").first().body;
        // The order of the keys is read from the raw bytes, because a QJsonObject sorts its keys
        // and would lose it.
        QCOMPARE(platform::orderedKeys(body),
                 (QStringList{"name", "type", "board", "color", "corvale"}));
        const QJsonObject json = platform::readObject(body);
        // The two leading spaces and the trailing one are gone from what is sent.
        QCOMPARE(json.value("name").toString(), QStringLiteral("Blocked"));
        // The colour travels as #aarrggbb in lower case, so the untouched default 0xFF9E9E9E
        // becomes "#ff9e9e9e".
        QCOMPARE(json.value("color").toString(), QStringLiteral("#ff9e9e9e"));
        QCOMPARE(json.value("type").toString(), QStringLiteral("task"));
        // Either state counts as done: the form already deleted, or still on its way out.
        QTRY_VERIFY(!form || form->isClosing());
        QVERIFY(host.message().isEmpty());
        // The count includes the load from before the create, so 2 means one reload.
        QVERIFY(f.waitForRequests("GET", "/board/statuses/", 2));
    }

    void updateSendsNameAndColourOnly()
    {
        BoardViewsFixture f;
        f.env.backend.on("PATCH", "/board/labels/l1/", Reply::json(200, QJsonObject{}));
        FormHost host;
        auto *form = BoardDialog::openNew<LabelForm>(host.page,
                                                     *f.env.container,
                                                     QStringLiteral("bug"),
                                                     QColor(0x11, 0x22, 0x33),
                                                     QStringLiteral("l1"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(f.waitForRequests("PATCH", "/board/labels/l1/"));
        const QByteArray body = f.env.backend.requestsTo("PATCH", "/board/labels/l1/").first().body;
        // Comparing the whole body fixes the key order and shows that nothing else is sent, such
        // as the type or board that a create carries. The opaque colour 11, 22, 33 gains its alpha
        // as "ff".
        QCOMPARE(body, QByteArray(R"({"name":"bug","color":"#ff112233"})"));
    }

    void emptyNameIsRequired()
    {
        BoardViewsFixture f;
        FormHost host;
        auto *form = BoardDialog::openNew<LabelForm>(host.page, *f.env.container);
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        // The error is there as soon as the click returns; no reply is needed for it.
        QCOMPARE(form->nameFormField()->error(), QStringLiteral("Required field"));
        // A request could still be on its way after the click, so its absence is only checked once
        // the fixture has settled.
        QVERIFY(f.settled());
        QVERIFY(f.env.backend.requestsTo("POST", "/board/labels/").isEmpty());
    }

    void withoutBoardStaysSilent()
    {
        BoardViewsFixture f;
        // Clears the selected board before the form opens. The name is filled in below, so the
        // missing board is the one thing left to stop the save.
        f.env.container->notifier(board::selectedBoardIdProvider).setState(std::nullopt);
        FormHost host;
        auto *form = BoardDialog::openNew<StatusForm>(host.page, *f.env.container, "task");
        form->nameField()->setText(QStringLiteral("x"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(f.settled());
        QVERIFY(f.env.backend.requestsTo("POST", "/board/statuses/").isEmpty());
        // The form neither closes nor reports anything, so the typed name stays in place.
        QVERIFY(!form->isClosing());
        QVERIFY(host.message().isEmpty());
    }

    void failedSaveStaysOpenAndSays()
    {
        BoardViewsFixture f;
        // The reply is plain text, not JSON, and its body "taken" ends up after the fixed prefix
        // in the message below.
        f.env.backend.on("POST", "/board/labels/", Reply::raw(400, "taken", "text/plain"));
        FormHost host;
        // The labels are loaded and watched first, so that a reload after the failed save would
        // show up as a second GET.
        f.env.container->watch(board::getAllLabelsProvider, &host.frame, [](const auto &) {});
        QVERIFY(f.waitForRequests("GET", "/board/labels/"));
        auto *form = BoardDialog::openNew<LabelForm>(host.page, *f.env.container);
        form->nameField()->setText(QStringLiteral("bug"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(host.message(), QStringLiteral("Exception: Failed to create label: taken"));
        QVERIFY(!form->isClosing());
        // The typed name survives the refusal, so the user can change it and try again.
        QCOMPARE(form->nameField()->text(), QStringLiteral("bug"));
        // Nothing was made stale: the labels were fetched once.
        QVERIFY(f.settled());
        QCOMPARE(f.env.backend.requestsTo("GET", "/board/labels/").size(), 1);
    }

    void pickedSwatchBecomesTheColour()
    {
        BoardViewsFixture f;
        FormHost host;
        auto *form = BoardDialog::openNew<StatusForm>(host.page, *f.env.container, "task");
        form->colorButton()->click();
        // The form is itself a BoardDialog, so the picker is told apart by its title, and dialogs
        // already closing are passed over. The search runs again on each try until the picker has
        // appeared, and its result is kept for the steps below.
        board::BoardDialog *picker = nullptr;
        QTRY_VERIFY((picker = [&]() -> board::BoardDialog * {
            for (auto *dialog : host.frame.findChildren<board::BoardDialog *>()) {
                if (dialog->titleLabel()->text() == u"Pick Status Color" && !dialog->isClosing())
                    return dialog;
            }
            return nullptr;
        }()));
        auto *swatches = picker->findChild<global::BlockColorPicker *>();
        QVERIFY(swatches);
        QToolButton *teal = swatches->swatchButton(QStringLiteral("Teal"));
        QVERIFY(teal);
        // One click on a swatch both hands the colour to the form and closes the picker; there is
        // no separate step to confirm.
        teal->click();
        QCOMPARE(form->color().rgba(), 0xFF009688u);
        QVERIFY(picker->isClosing());
    }

    void deleteAsksFirst()
    {
        BoardViewsFixture f;
        f.env.backend.on("DELETE", "/board/statuses/s1/", Reply::raw(204, QByteArray()));
        FormHost host;
        // The id "s1" given here is the one that must appear in the DELETE path registered above.
        QPointer<StatusForm> form = BoardDialog::openNew<StatusForm>(host.page,
                                                                     *f.env.container,
                                                                     "task",
                                                                     QStringLiteral("To Do"),
                                                                     QColor(Qt::gray),
                                                                     QStringLiteral("s1"));
        static_cast<QPushButton *>(form->deleteControl())->click();
        QTRY_VERIFY(FormHost::confirmation());
        QCOMPARE(FormHost::confirmation()->windowTitle(), QStringLiteral("Delete Status"));
        QTest::mouseClick(FormHost::confirmation()->cancelButton(), Qt::LeftButton);
        // Cancel must leave no late request behind, so the test lets the fixture settle before it
        // looks for a DELETE.
        QVERIFY(f.settled());
        QVERIFY(f.env.backend.requestsTo("DELETE", "/board/statuses/s1/").isEmpty());
        QVERIFY(form && !form->isClosing());
        // The same form is used again: a cancelled question leaves its delete control working, and
        // the second click asks anew.
        static_cast<QPushButton *>(form->deleteControl())->click();
        QTRY_VERIFY(FormHost::confirmation());
        QTest::mouseClick(FormHost::confirmation()->confirmButton(), Qt::LeftButton);
        QVERIFY(f.waitForRequests("DELETE", "/board/statuses/s1/"));
        QTRY_VERIFY(!form || form->isClosing());
    }
};

QTEST_MAIN(ColorEntryFormTest)
#include "color_entry_form_test.moc"
