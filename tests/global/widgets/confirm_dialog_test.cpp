/*
 * Checks a confirmation dialog whose ask() returns a task that ends in true or false. Each answer
 * is given by real mouse or key events, and the task's result is compared with the expected value.
 * A second group destroys the page or the window while the question is open, which must count as a
 * refusal instead of leaving the caller waiting.
 */
#include "global/widgets/confirm_dialog.h"

#include "global/widgets/theme.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using pelorin::global::ConfirmDialog;
using pelorin::global::Theme;

class ConfirmDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test runs this slot once before the others, so the dialogs are created with the theme
        // in place.
        Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void resolvesByAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("expected");
        QTest::newRow("confirmButton") << QStringLiteral("confirm") << true;
        QTest::newRow("cancelButton") << QStringLiteral("cancel") << false;
        QTest::newRow("escapeKey") << QStringLiteral("escape") << false;
        QTest::newRow("enterOnCancel") << QStringLiteral("enter") << false;
        QTest::newRow("enterOnConfirm") << QStringLiteral("tabEnter") << true;
        QTest::newRow("closeControl") << QStringLiteral("close") << false;
        QTest::newRow("tapOutside") << QStringLiteral("outside") << false;
    }

    void resolvesByAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(bool, expected);
        QWidget window;
        window.resize(900, 640);
        // The page covers just 300 by 200 of the 900 by 640 window. Asking from it shows that the
        // dialog spreads over the whole window and not merely over the widget it was given.
        auto *page = new QWidget(&window);
        page->setGeometry(0, 0, 300, 200);
        window.show();
        window.activateWindow();
        // The focus check on Cancel and the key taps below depend on the window being active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The call returns while the question is still open. The dialog is looked up with no event
        // loop turn in between, so ask() must have created and shown it before handing back the
        // task.
        auto task = ConfirmDialog::ask(page,
                                       QStringLiteral("Delete task"),
                                       QStringLiteral("Delete <i>this</i> task?"),
                                       QStringLiteral("Delete"),
                                       QStringLiteral("Cancel"));
        // Drawn inside the window over all of it, not as a window of its own.
        auto *dialog = window.findChild<ConfirmDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isWindow());
        QCOMPARE(dialog->geometry(), window.rect());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Delete task"));
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Delete task"));
        QStringList texts;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts.append(label->text());
        // The label must hold the message unchanged, with the tags still in its text. This checks
        // the stored string and not how it is drawn.
        QVERIFY(texts.contains(QStringLiteral("Delete <i>this</i> task?")));
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Delete"));
        QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->confirmButton()->accessibleName(), QStringLiteral("Delete"));
        QCOMPARE(dialog->cancelButton()->accessibleName(), QStringLiteral("Cancel"));
        QVERIFY(dialog->cancelButton()->hasFocus());

        if (answer == QLatin1String("confirm")) {
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        } else if (answer == QLatin1String("cancel")) {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        } else if (answer == QLatin1String("escape")) {
            QTest::keyClick(dialog->cancelButton(), Qt::Key_Escape);
        } else if (answer == QLatin1String("enter")) {
            // Opened on Cancel, Enter alone never confirms a removal.
            pelorin::testing::tapKey(Qt::Key_Return);
        } else if (answer == QLatin1String("tabEnter")) {
            // Enter on the red button the user moved to presses it.
            pelorin::testing::tapKey(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), dialog->confirmButton());
            pelorin::testing::tapKey(Qt::Key_Return);
        } else if (answer == QLatin1String("close")) {
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        } else {
            // The point is in the dialog's own coordinates. As the dialog fills the window, (4, 4)
            // is close to the window's top left corner, outside the panel with the buttons.
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        }
        // Waiting here first puts a time limit on the answer. If the input did not resolve the
        // task, the test would fail at this line rather than block in waitFor().
        QTRY_VERIFY(task.isReady());
        QCOMPARE(QCoro::waitFor(task), expected);
    }

    void parentDestroyedResolvesFalse_data()
    {
        QTest::addColumn<bool>("wholeWindow");
        QTest::newRow("page") << false;
        QTest::newRow("window") << true;
    }

    void parentDestroyedResolvesFalse()
    {
        QFETCH(bool, wholeWindow);
        auto window = std::make_unique<QWidget>();
        window->resize(800, 600);
        // The window owns the page, so resetting the window deletes it too; the QPointer then
        // becomes null instead of dangling.
        QPointer<QWidget> page = new QWidget(window.get());
        window->show();
        auto task = ConfirmDialog::ask(wholeWindow ? window.get() : page.data(),
                                       QStringLiteral("Remove"),
                                       QStringLiteral("Remove it?"));
        QVERIFY(window->findChild<ConfirmDialog *>());
        // Both cases destroy the widget that was passed to ask(), with no answer given in the
        // dialog.
        if (wholeWindow)
            window.reset();
        else
            delete page;
        QCOMPARE(QCoro::waitFor(task), false);
        // Applies to the page case, as the pointer is null once the window is reset. The window
        // survives its page, so the dialog has to be removed from it; the retry allows for a
        // deferred deletion.
        if (window)
            QTRY_VERIFY(!window->findChild<ConfirmDialog *>());
    }
};

QTEST_MAIN(ConfirmDialogTest)
#include "confirm_dialog_test.moc"
