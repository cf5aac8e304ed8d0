// Every landed page and dialog, at the two window sizes users meet most, against the demo
// backend: no control cut off or under another, no text cut, no focusable control without a
// name, no drop-down or password field drawn with a look of its own. A new screen joins by adding
// a row to the table of screen_table.cpp. Each module's rows run as a CTest of their own
// (PELORIN_TEST_PART names the module), so they run side by side.
#include "tests/support/layout_check.h"

#include "global/widgets/bottom_room.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/overlay_frame.h"
#include "global/widgets/panel_dialog.h"
#include "global/widgets/theme.h"
#include "tests/app_router/screen_table.h"
#include "tests/support/kit_look_check.h"
#include "tests/support/settle.h"
#include "tests/support/user_input.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace pelorin;
using testing::Opener;
using testing::Program;

namespace {

// The one dialog frame: every dialog drawn in the window is the kit's frame with its corners,
// header height and close control, and a dialog or sheet shows one close control. A dialog whose
// content draws the header it is drawn with (a booking dialog, a profile card) and the settings
// dialog, drawn whole, keep their own.
QStringList frameFaults(QWidget *window)
{
    QStringList faults;
    const auto closeControls = [](QWidget *in) {
        int count = 0;
        for (QAbstractButton *button : in->findChildren<QAbstractButton *>()) {
            if (button->isVisible() && button->accessibleName() == QLatin1String("Close")
                && !button->text().contains(QLatin1String("Close")))
                ++count;
        }
        return count;
    };
    for (global::OverlayFrame *overlay : window->findChildren<global::OverlayFrame *>()) {
        if (!overlay->isVisible() || overlay->isClosing())
            continue;
        const QString name = overlay->accessibleName();
        auto *frame = qobject_cast<global::PanelDialog *>(overlay);
        if (!frame) {
            if (!overlay->inherits("pelorin::shell::SettingsDialog"))
                faults << name + QStringLiteral(": not drawn in the dialog frame");
            continue;
        }
        if (closeControls(frame->panel()) > 1)
            faults << name + QStringLiteral(": more than one close control");
        if (!frame->header())
            continue;
        if (!frame->sizing().fullWindow
            && frame->look().radius != global::PanelDialog::cornerRadius)
            faults << name + QStringLiteral(": corners of another radius");
        const QLabel *title = frame->titleLabel();
        const bool oneLine =
            title->fontMetrics().horizontalAdvance(title->text()) <= title->contentsRect().width();
        if (oneLine && frame->header()->height() != global::PanelDialog::headerHeight)
            faults << name + QStringLiteral(": header %1 px high").arg(frame->header()->height());
        const QToolButton *close = frame->closeButton();
        if (!close->isVisible() || close->size() != QSize(40, 40)
            || close->iconSize() != QSize(22, 22))
            faults << name + QStringLiteral(": close control of another look");
    }
    for (global::BottomSheet *sheet : window->findChildren<global::BottomSheet *>()) {
        if (sheet->isVisible() && !sheet->isClosing() && closeControls(sheet) > 1)
            faults << QStringLiteral("sheet: more than one close control");
    }
    for (QDialog *dialog : window->findChildren<QDialog *>()) {
        // A dialog that is a window of its own still dims the program's window behind it.
        if (dialog->isVisible() && !window->findChild<QWidget *>(QStringLiteral("dialogBackdrop")))
            faults << dialog->windowTitle() + QStringLiteral(": nothing dimmed behind it");
    }
    return faults;
}

// What a page or a panel needs must fit the window: a window pushed wider or taller than the
// user made it hides its right or bottom edge off screen.
QStringList sizeFaults(const QWidget *window, const QSize &size)
{
    if (window->size() == size)
        return {};
    return {QStringLiteral("the window grew from %1x%2 to %3x%4")
                .arg(size.width())
                .arg(size.height())
                .arg(window->width())
                .arg(window->height())};
}

QList<QSize> sizes()
{
    return {QSize(1280, 720), QSize(800, 600)};
}

QString sizeName(const QSize &size)
{
    return QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

} // namespace

Q_DECLARE_METATYPE(Opener)

class LayoutCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        global::Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
        m_program = std::make_unique<Program>();
    }

    void cleanupTestCase() { m_program.reset(); }

    // The checker itself, on a window small enough to see the fault.
    void checkerNamesFieldIcons_data()
    {
        if (!testing::runsPart(QStringLiteral("account")))
            QSKIP("Runs with the account pages");
        QTest::addColumn<QString>("iconName");
        QTest::addColumn<bool>("fault");
        QTest::newRow("unnamed") << QString() << true;
        QTest::newRow("named") << QStringLiteral("Search") << false;
    }
    void checkerNamesFieldIcons()
    {
        QFETCH(QString, iconName);
        QFETCH(bool, fault);
        QWidget window;
        window.resize(300, 80);
        auto *field = new QLineEdit(&window);
        field->setAccessibleName(QStringLiteral("Find"));
        field->setGeometry(10, 10, 200, 36);
        QPixmap dot(16, 16);
        dot.fill(Qt::gray);
        field->addAction(QIcon(dot), QLineEdit::LeadingPosition)->setText(iconName);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = testing::LayoutCheck::faults(&window);
        QCOMPARE(faults.join(QLatin1Char('\n')).contains(QStringLiteral("no accessible name")),
                 fault);
    }

    // A piece laid by hand over the page (a floating add button, a bar pinned to the bottom)
    // covers the controls and painted rows under it, unless the list keeps room below its rows to
    // scroll them out from under it.
    void checkerSeesControlsUnderAFloatingPiece_data()
    {
        if (!testing::runsPart(QStringLiteral("account")))
            QSKIP("Runs with the account pages");
        QTest::addColumn<bool>("painted");
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("fault");
        QTest::newRow("row under button") << true << 0 << true;
        QTest::newRow("row with room below") << true << 80 << false;
        QTest::newRow("control under bar") << false << 0 << true;
        QTest::newRow("control with room below") << false << 80 << false;
    }
    void checkerSeesControlsUnderAFloatingPiece()
    {
        QFETCH(bool, painted);
        QFETCH(int, room);
        QFETCH(bool, fault);
        QWidget window;
        window.resize(300, 200);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        QAbstractScrollArea *area = nullptr;
        if (painted) {
            auto *list = new QListView(&window);
            list->setAccessibleName(QStringLiteral("Rows"));
            auto *rows = new QStringListModel(&window);
            QStringList texts;
            for (int row = 0; row < 30; ++row)
                texts.append(QStringLiteral("Row %1").arg(row));
            rows->setStringList(texts);
            list->setModel(rows);
            area = list;
        } else {
            auto *scroll = new QScrollArea(&window);
            scroll->setWidgetResizable(true);
            auto *content = new QWidget;
            auto *lines = new QVBoxLayout(content);
            for (int row = 0; row < 12; ++row) {
                auto *line = new QPushButton(QStringLiteral("Line %1").arg(row), content);
                lines->addWidget(line);
            }
            scroll->setWidget(content);
            area = scroll;
        }
        column->addWidget(area);
        if (room > 0)
            global::BottomRoom::keep(area, room);
        // Over the lower end: a round button at the right, or a bar the whole width.
        auto *cover = new QWidget(&window);
        cover->setAutoFillBackground(true);
        auto *press = new QPushButton(QStringLiteral("Go"), cover);
        press->setGeometry(4, 4, 48, 40);
        cover->setGeometry(painted ? QRect(230, 130, 56, 56) : QRect(0, 150, 300, 50));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The room is kept once the list has laid its rows out.
        const auto faults = [&window] {
            return testing::LayoutCheck::faults(&window).join(QLatin1Char('\n'));
        };
        QTRY_VERIFY2(faults().contains(QStringLiteral("under")) == fault, qPrintable(faults()));
    }

    // Signed out.
    void accountPagesHold_data()
    {
        if (!testing::runsPart(QStringLiteral("account")))
            QSKIP("Not in this part");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QSize>("size");
        for (const QString &route : testing::accountRoutes()) {
            for (const QSize &size : sizes())
                QTest::addRow("%s@%s", qPrintable(route), qPrintable(sizeName(size)))
                    << route << size;
        }
    }

    void accountPagesHold()
    {
        QFETCH(QString, route);
        QFETCH(QSize, size);
        showPage(route, size);
        const QStringList faults = testing::LayoutCheck::faults(m_program->window())
                                   + testing::kitLookFaults(m_program->window());
        keepPicture();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Signed in: each module page alone, then with each of its dialogs open.
    void pagesAndDialogsHold_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QSize>("size");
        int added = 0;
        for (const testing::ScreenRow &row : testing::screenRows()) {
            if (!testing::runsPart(testing::partOf(row.route)))
                continue;
            ++added;
            for (const QSize &size : sizes())
                QTest::addRow("%s@%s", row.name, qPrintable(sizeName(size)))
                    << row.route << row.open << size;
        }
        if (added == 0)
            QSKIP("No row in this part");
    }

    void pagesAndDialogsHold()
    {
        QFETCH(QString, route);
        QFETCH(Opener, open);
        QFETCH(QSize, size);
        m_program->signIn();
        showPage(route, size);
        if (open) {
            const bool opened = open(*m_program);
            QVERIFY(opened);
            // Sheets slide in; dialogs are placed once shown; their lists load.
            QVERIFY(settle());
        }
        const QStringList faults =
            testing::LayoutCheck::faults(m_program->window()) + frameFaults(m_program->window())
            + sizeFaults(m_program->window(), size) + testing::kitLookFaults(m_program->window());
        keepPicture();
        testing::closeDialogs(m_program->window());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // At 800x600 the assistant panel lies over the chat page: the conversation list beside it
    // stays uncovered, and its Teams "+" takes a real click.
    void assistantPanelLeavesTheChatListReachable()
    {
        if (!testing::runsPart(QStringLiteral("chat")))
            QSKIP("Runs with the chat pages");
        m_program->signIn();
        showPage(QStringLiteral("/chat"), QSize(800, 600));
        QWidget *window = m_program->window();
        QWidget *lumexa = testing::findNamed(window, QStringLiteral("Lumexa"));
        QVERIFY(lumexa);
        testing::clickOn(lumexa);
        QWidget *panel = nullptr;
        QTRY_VERIFY((panel = window->findChild<QWidget *>(QStringLiteral("lumexaPanel")))
                    && panel->isVisible());
        QVERIFY(settle());
        QWidget *plus = testing::findNamed(window, QStringLiteral("Create New Team"));
        QVERIFY(plus);
        const QRect plusRect(plus->mapTo(window, QPoint(0, 0)), plus->size());
        const QRect panelRect(panel->mapTo(window, QPoint(0, 0)), panel->size());
        QVERIFY2(!plusRect.intersects(panelRect),
                 qPrintable(QStringLiteral("+ at %1, panel from %2")
                                .arg(plusRect.right())
                                .arg(panelRect.left())));
        QCOMPARE(window->childAt(plusRect.center()), plus);
        testing::clickOn(plus);
        global::PanelDialog *form = nullptr;
        QTRY_VERIFY((form = window->findChild<global::PanelDialog *>()));
        QTRY_COMPARE(form->titleLabel()->text(), QStringLiteral("Create New Team"));
        testing::closeDialogs(window);
        testing::clickOn(testing::findNamed(window, QStringLiteral("Close panel")));
        QTRY_VERIFY(!window->findChild<QWidget *>(QStringLiteral("lumexaPanel")));
    }

private:
    // PELORIN_LAYOUT_PICTURES names a folder that receives each row's window as a picture, for
    // looking at every screen at both sizes without driving the program by hand.
    void keepPicture()
    {
        const QString folder = qEnvironmentVariable("PELORIN_LAYOUT_PICTURES");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QString name = QString::fromLatin1(QTest::currentDataTag());
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9@._-]")), QStringLiteral("_"));
        m_program->window()->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    void showPage(const QString &route, const QSize &size)
    {
        testing::closeDialogs(m_program->window());
        // The assistant panel stays open across pages: each row starts without it.
        if (QWidget *close =
                testing::findNamed(m_program->window(), QStringLiteral("Close panel"))) {
            testing::clickOn(close);
            QTRY_VERIFY(!m_program->window()->findChild<QWidget *>(QStringLiteral("lumexaPanel")));
        }
        m_program->window()->resize(size);
        if (m_program->harness.router->currentLocation() != route)
            m_program->harness.router->go(route);
        QTRY_COMPARE(m_program->harness.router->currentLocation(), route);
        // Lists load from the loopback backend and lay out.
        QVERIFY(settle());
    }

    [[nodiscard]] bool settle()
    {
        return testing::waitUntilSettled(m_program->window(), *m_program->harness.env.container);
    }

    std::unique_ptr<Program> m_program;
};

QTEST_MAIN(LayoutCheckTest)
#include "layout_check_test.moc"
