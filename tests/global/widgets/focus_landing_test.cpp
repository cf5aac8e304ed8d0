// Where the keyboard lands as a page shows: on a page its first control in reading order or the
// control it names as its start, in a dialog its first field; never behind an open modal piece.
#include "global/widgets/focus_landing.h"

#include "global/widgets/modal_guard.h"
#include "tests/support/quiet.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using pelorin::global::FocusLanding;
using pelorin::global::ModalGuard;
namespace testing = pelorin::testing;

namespace {

QString focusedName()
{
    const QWidget *focused = QApplication::focusWidget();
    return focused ? focused->accessibleName() : QStringLiteral("nothing");
}

QPushButton *button(const QString &name, QWidget *parent)
{
    auto *made = new QPushButton(name, parent);
    made->setAccessibleName(name);
    return made;
}

/// A window whose stack shows a page that is still empty, as one still loading, and hands it
/// the focus; the page then lays out its controls.
struct Window
{
    QWidget widget;
    QStackedWidget *stack = nullptr;
    QWidget *page = nullptr;

    Window()
    {
        auto *layout = new QVBoxLayout(&widget);
        stack = new QStackedWidget(&widget);
        layout->addWidget(stack);
        auto *home = new QWidget(stack);
        auto *homeLayout = new QVBoxLayout(home);
        homeLayout->addWidget(button(QStringLiteral("Open"), home));
        stack->addWidget(home);
        page = new QWidget(stack);
        page->setLayout(new QVBoxLayout);
        stack->addWidget(page);
        widget.resize(500, 400);
        widget.show();
    }

    /// Shows the page and gives it the focus, as a screen opening an editor does.
    bool open()
    {
        widget.activateWindow();
        if (!QTest::qWaitForWindowActive(&widget))
            return false;
        stack->setCurrentWidget(page);
        page->setFocus();
        return true;
    }
};

} // namespace

class FocusLandingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FocusLanding::install(qApp); }

    // The page's controls come after it took the focus, in whatever order they were made: the
    // focus lands on the first in reading order, not on a text field further down.
    void aPageStartsAtItsFirstControl_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comment box at the foot") << "commentBox"
                                                 << "Refresh";
        QTest::newRow("made out of order") << "outOfOrder"
                                           << "Back";
    }

    void aPageStartsAtItsFirstControl()
    {
        QFETCH(QString, layout);
        QFETCH(QString, expected);
        Window window;
        QVERIFY(window.open());
        QVERIFY(testing::waitUntilQuiet());
        auto *column = static_cast<QVBoxLayout *>(window.page->layout());
        if (layout == u"commentBox") {
            column->addWidget(button(QStringLiteral("Refresh"), window.page));
            column->addWidget(new QLabel(QStringLiteral("Nothing new"), window.page), 1);
            auto *comment = new QPlainTextEdit(window.page);
            comment->setAccessibleName(QStringLiteral("Comment"));
            column->addWidget(comment);
        } else {
            // The field is made first, the bar above it later.
            auto *field = new QLineEdit(window.page);
            field->setAccessibleName(QStringLiteral("Title"));
            auto *bar = new QHBoxLayout;
            bar->addWidget(button(QStringLiteral("Back"), window.page));
            column->addLayout(bar);
            column->addWidget(field);
        }
        for (QWidget *child : window.page->findChildren<QWidget *>())
            child->show();
        QTRY_COMPARE(focusedName(), expected);
    }

    // The page names its start (a sheet's grid below its formula field): the focus lands there.
    void aPageStartsAtTheControlItNames()
    {
        Window window;
        QVERIFY(window.open());
        auto *column = static_cast<QVBoxLayout *>(window.page->layout());
        auto *formula = new QLineEdit(window.page);
        formula->setAccessibleName(QStringLiteral("Formula"));
        column->addWidget(formula);
        auto *grid = new QTableView(window.page);
        grid->setAccessibleName(QStringLiteral("Cells"));
        column->addWidget(grid);
        FocusLanding::markStart(grid);
        formula->show();
        grid->show();
        QTRY_COMPARE(focusedName(), QStringLiteral("Cells"));
    }

    // In a dialog the first field stays the start, whatever stands before it.
    void aDialogStartsAtItsFirstField()
    {
        QDialog dialog;
        auto *column = new QVBoxLayout(&dialog);
        auto *stack = new QStackedWidget(&dialog);
        column->addWidget(stack);
        auto *content = new QWidget(stack);
        auto *contentColumn = new QVBoxLayout(content);
        contentColumn->addWidget(button(QStringLiteral("Help"), content));
        auto *name = new QLineEdit(content);
        name->setAccessibleName(QStringLiteral("Name"));
        contentColumn->addWidget(name);
        stack->addWidget(content);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        content->setFocus();
        QTRY_COMPARE(focusedName(), QStringLiteral("Name"));
    }

    // A form shown behind an open modal piece leaves the focus in the piece, and takes it once
    // the piece has gone and the form lays out again.
    void aLandingWaitsBehindAModalPiece()
    {
        Window window;
        QVERIFY(window.open());
        auto *piece = new QWidget(&window.widget);
        auto *pieceColumn = new QVBoxLayout(piece);
        auto *answer = new QLineEdit(piece);
        answer->setAccessibleName(QStringLiteral("Answer"));
        pieceColumn->addWidget(answer);
        piece->setGeometry(0, 0, 300, 100);
        piece->show();
        QPointer<ModalGuard> guard = new ModalGuard(piece);
        answer->setFocus();
        QCOMPARE(focusedName(), QStringLiteral("Answer"));

        auto *field = new QLineEdit(window.page);
        field->setAccessibleName(QStringLiteral("Email"));
        window.page->layout()->addWidget(field);
        field->show();
        FocusLanding::land(window.page, FocusLanding::Start::Field, FocusLanding::From::Window);
        QVERIFY(testing::waitUntilQuiet());
        QCOMPARE(focusedName(), QStringLiteral("Answer"));
        QVERIFY(FocusLanding::waiting());
        delete piece;
        QVERIFY(!guard);
        window.page->layout()->invalidate();
        QTRY_COMPARE(focusedName(), QStringLiteral("Email"));
    }
};

QTEST_MAIN(FocusLandingTest)
#include "focus_landing_test.moc"
