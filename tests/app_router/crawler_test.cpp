// Every page and dialog of the screen table, against the demo backend: each visible, enabled
// button, tab, check box and switch is pressed in turn as a user presses it (a click at its
// centre, or Space when something lies over it), what it opens is closed and the page is shown
// afresh before the next press. Nothing may crash, throw out of a handler, leave a press
// unsettled, draw a Qt warning about an object or a widget, or (in the sanitizer pass) upset the
// sanitizers; the part fails when its time runs out. Every dialog and sheet is also walked with
// Tab from its first field until the focus comes back, at both window sizes: the focus must stay
// inside, never stop on a toolbar's toggle, and follow the order on screen. Every page is walked
// with Tab through the whole window too: at each step exactly one control reads focused to a
// screen reader (a view and its current item count as one), the one that has the keyboard, under
// a name; and the stops follow the reading order, top to bottom and left to right, floating
// buttons aside. Each module's rows run as a CTest of their own (PELORIN_TEST_PART names the
// module).
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/modal_guard.h"
#include "global/widgets/overlay_frame.h"
#include "global/widgets/rich_text_toolbar.h"
#include "global/widgets/theme.h"
#include "tests/app_router/screen_table.h"
#include "tests/support/settle.h"
#include "tests/support/user_input.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QHash>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace pelorin;
using testing::Opener;
using testing::Program;

namespace {

// Presses per page or dialog, and the time one part may take: CI runs the suite twice.
constexpr int maxPresses = 40;
constexpr std::chrono::seconds partBudget(240);
// Tab presses before a walk that has not come back fails.
constexpr int maxTabs = 120;
// Tab presses of a page's walk through the whole window.
constexpr int maxPageTabs = 150;

// The pages that show no control of their own, by route, each with why. A page that shows none
// and is not here broke (it failed to build, or shows an error where its controls should be);
// one listed that shows controls is taken off.
const QHash<QString, QString> &pagesWithoutControls()
{
    static const QHash<QString, QString> pages{
        // Signed in, the join page is all in a dialog of its own over the module; a walk after
        // the crawler took that dialog away finds the host behind it empty.
        {QStringLiteral("/join/482913650174"),
         QStringLiteral("the signed-in join page shows in its own dialog")},
    };
    return pages;
}

QStringList &objectWarnings()
{
    static QStringList warnings;
    return warnings;
}

// A warning of Qt's own about an object or a widget: its categories, or a message that names a
// class and its function ("QWidget::setTabOrder: ...", "QObject::connect: ..."), or a null
// pointer.
bool isObjectWarning(const QMessageLogContext &context, const QString &message)
{
    static const QRegularExpression qtClass(QStringLiteral("^Q[A-Za-z]+(::[A-Za-z_]+)?:"));
    const QLatin1String category(context.category ? context.category : "");
    return category.startsWith(QLatin1String("qt.")) || qtClass.match(message).hasMatch()
           || message.contains(QLatin1String("null"), Qt::CaseInsensitive);
}

QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void recordWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) && isObjectWarning(context, message))
        objectWarnings().append(message);
    if (previousHandler())
        previousHandler()(type, context, message);
}

/// One control to press: a button, or one tab of a tab bar.
struct Control
{
    QPointer<QWidget> widget;
    int tab = -1;
    QString name;
};

QString nameOf(QWidget *widget, int tab)
{
    QString name = widget->accessibleName();
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && name.isEmpty())
        name = button->text();
    if (auto *bar = qobject_cast<QTabBar *>(widget); bar && tab >= 0)
        name += QStringLiteral(" tab ") + bar->tabText(tab);
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + name;
}

/// The controls a user could press now inside scope, leaving out those inside skip; in the
/// order the widgets were made, so a page built again lists them the same way.
QList<Control> pressables(QWidget *scope, QWidget *skip)
{
    QList<Control> found;
    const QList<QWidget *> widgets = scope->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisible() || !widget->isEnabled()
            || !global::ModalGuard::letsThrough(widget))
            continue;
        if (skip && (widget == skip || skip->isAncestorOf(widget)))
            continue;
        if (qobject_cast<QAbstractButton *>(widget)) {
            found.append({widget, -1, nameOf(widget, -1)});
        } else if (auto *bar = qobject_cast<QTabBar *>(widget)) {
            for (int tab = 0; tab < bar->count(); ++tab) {
                if (bar->isTabEnabled(tab) && bar->isTabVisible(tab))
                    found.append({widget, tab, nameOf(widget, tab)});
            }
        }
    }
    return found;
}

/// Closes menus, drop-down lists and dialogs a press opened.
void closeWhatOpened(QWidget *window)
{
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *top : windows) {
        if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
            dialog->reject();
    }
    testing::closeDialogs(window);
}

/// The widget focus is handed to, past its focus proxies.
const QWidget *proxied(const QWidget *widget)
{
    while (widget && widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

/// True when the reader hears widget (or, for a view or a tab bar, its current item) as the
/// control that holds the keyboard.
bool readsFocused(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return false;
    if (face->state().focused)
        return true;
    if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
        const QModelIndex current = view->currentIndex();
        QAccessibleTableInterface *table = face->tableInterface();
        if (!current.isValid() || !table)
            return false;
        for (int column = 0; column < table->columnCount(); ++column) {
            QAccessibleInterface *cell = table->cellAt(current.row(), column);
            if (cell && cell->state().focused)
                return true;
        }
        return false;
    }
    if (qobject_cast<QTabBar *>(widget)) {
        for (int child = 0; child < face->childCount(); ++child) {
            QAccessibleInterface *tab = face->child(child);
            if (tab && tab->role() == QAccessible::PageTab && tab->state().focused)
                return true;
        }
    }
    return false;
}

/// Every shown widget of window that a reader hears as holding the keyboard.
QList<QWidget *> focusedToReader(QWidget *window)
{
    QList<QWidget *> found;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        if (widget->isVisible() && readsFocused(widget))
            found.append(widget);
    }
    return found;
}

/// A floating button over the page, which comes last whatever it lies over.
bool isFloating(const QWidget *widget)
{
    for (const QWidget *up = widget; up; up = up->parentWidget()) {
        if (up->property("floatingButton").toBool())
            return true;
    }
    return false;
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString name = widget->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
        button && name.isEmpty())
        name = button->text();
    return QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" \"") + name
           + QLatin1Char('"');
}

} // namespace

Q_DECLARE_METATYPE(Opener)

class CrawlerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        global::Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
        previousHandler() = qInstallMessageHandler(recordWarning);
        m_program = std::make_unique<Program>();
        m_budget = QDeadlineTimer(partBudget);
    }

    void cleanupTestCase()
    {
        m_program.reset();
        qInstallMessageHandler(previousHandler());
    }

    void everyControlPresses_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<Opener>("open");
        QTest::addColumn<bool>("shell");
        int added = 0;
        // The frame around the pages (navigation, switcher, its close button) once, with chat.
        if (testing::runsPart(QStringLiteral("chat"))) {
            QTest::newRow("shell") << QStringLiteral("/chat") << Opener() << true;
            ++added;
        }
        for (const testing::ScreenRow &row : testing::screenRows()) {
            if (!testing::runsPart(testing::partOf(row.route)))
                continue;
            QTest::newRow(row.name) << row.route << row.open << false;
            ++added;
        }
        if (added == 0)
            QSKIP("No row in this part");
    }

    void everyControlPresses()
    {
        QFETCH(QString, route);
        QFETCH(Opener, open);
        QFETCH(bool, shell);
        QVERIFY(show(route, open));
        QVERIFY2(objectWarnings().isEmpty(), qPrintable(objectWarnings().join(QLatin1Char('\n'))));
        QList<Control> controls = scopeControls(shell);
        const int total = int(std::min<qsizetype>(controls.size(), maxPresses));
        int pressed = 0;
        for (int index = 0; index < total; ++index) {
            QVERIFY2(!m_budget.hasExpired(),
                     qPrintable(QStringLiteral("The part's time ran out after %1 of %2 presses")
                                    .arg(pressed)
                                    .arg(total)));
            if (index > 0) {
                // A press may have removed what the row opens (a deleted item): the rest of the
                // row has nothing left to show.
                if (!show(route, open)) {
                    qInfo("The row cannot be opened again after press %d", pressed);
                    break;
                }
                controls = scopeControls(shell);
                if (index >= controls.size())
                    break;
            }
            const Control control = controls.at(index);
            if (!control.widget)
                continue;
            press(control);
            ++pressed;
            const bool settled = testing::waitUntilSettled(
                m_program->window(), *m_program->harness.env.container, std::chrono::seconds(5));
            closeWhatOpened(m_program->window());
            QVERIFY2(settled, qPrintable(control.name + QStringLiteral(": never settled")));
            QVERIFY2(objectWarnings().isEmpty(),
                     qPrintable(control.name + QStringLiteral(": ")
                                + objectWarnings().join(QLatin1Char('\n'))));
        }
        closeWhatOpened(m_program->window());
        qInfo("%d of %d controls pressed", pressed, int(controls.size()));
    }

    void tabWalk_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QSize>("size");
        int added = 0;
        for (const testing::ScreenRow &row : testing::screenRows()) {
            if (!row.open || !testing::runsPart(testing::partOf(row.route)))
                continue;
            for (const QSize size : {QSize(1280, 720), QSize(800, 600)}) {
                QTest::addRow("%s %dx%d", row.name, size.width(), size.height())
                    << row.route << row.open << size;
                ++added;
            }
        }
        if (added == 0)
            QSKIP("No row in this part");
    }

    // Tab from the first field goes round the dialog's controls in the order they show (top to
    // bottom, then start to end) and comes back: it never leaves the dialog, never stops on a
    // toolbar's toggle between two fields, and goes back up once only, from the last control to
    // the first.
    void tabWalk()
    {
        QFETCH(QString, route);
        QFETCH(Opener, open);
        QFETCH(QSize, size);
        // The presses before may have removed what the row opens (a deleted item), as in their
        // own loop.
        if (!show(route, open, size))
            QSKIP("The row cannot be opened again after the presses");
        QWidget *dialog = openDialog();
        if (!dialog)
            QSKIP("The row opens no dialog");
        const auto nameOfFocus = [](QWidget *widget) {
            if (!widget)
                return QStringLiteral("nothing");
            return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
                   + (widget->accessibleName().isEmpty() ? widget->objectName()
                                                         : widget->accessibleName());
        };
        // Once what the dialog loads has come, the focus is on its first field.
        QWidget *start = QApplication::focusWidget();
        QVERIFY2(
            start && dialog->isAncestorOf(start),
            qPrintable(QStringLiteral("The dialog opens with the focus on ") + nameOfFocus(start)));
        QWidget *previous = start;
        int upward = 0;
        QStringList steps{nameOfFocus(start)};
        for (int press = 0; press < maxTabs; ++press) {
            testing::tapKey(Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            steps.append(nameOfFocus(focused));
            QVERIFY2(focused && (focused == dialog || dialog->isAncestorOf(focused)),
                     qPrintable(QStringLiteral("Tab leaves the dialog: ")
                                + steps.join(QStringLiteral(" > "))));
            for (QWidget *up = focused; up && up != dialog; up = up->parentWidget()) {
                QVERIFY2(!qobject_cast<global::RichTextToolbar *>(up)
                             && !qobject_cast<QToolBar *>(up),
                         qPrintable(QStringLiteral("Tab stops on a toolbar's control: ")
                                    + steps.join(QStringLiteral(" > "))));
            }
            // Both measured now: the step may have scrolled the form.
            if (focused != previous && goesBack(placeOf(previous), placeOf(focused))) {
                ++upward;
                steps.last() += QStringLiteral(" (back)");
            }
            const QString walk = steps.join(QStringLiteral(" > "));
            QVERIFY2(upward <= 1,
                     qPrintable(QStringLiteral("Tab goes against the order on screen: ") + walk));
            if (focused == start) {
                closeWhatOpened(m_program->window());
                return;
            }
            QVERIFY2(focused != previous, qPrintable(QStringLiteral("Tab stays on ") + walk));
            previous = focused;
        }
        QFAIL(qPrintable(QStringLiteral("Tab never comes back to the first field: ")
                         + steps.join(QStringLiteral(" > "))));
    }

    void pageTabWalk_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QSize>("size");
        int added = 0;
        for (const testing::ScreenRow &row : testing::screenRows()) {
            if (row.open || !testing::runsPart(testing::partOf(row.route)))
                continue;
            for (const QSize size : {QSize(1280, 720), QSize(800, 600)}) {
                QTest::addRow("%s %dx%d", row.name, size.width(), size.height())
                    << row.route << size;
                ++added;
            }
        }
        if (added == 0)
            QSKIP("No page in this part");
    }

    // Tab through the page's window, once round from its first stop: at each step the control
    // that has the keyboard is the one control a reader hears as focused, under a name, and each
    // of the page's stops lies below the one before or in a column to its right.
    void pageTabWalk()
    {
        QFETCH(QString, route);
        QFETCH(QSize, size);
        if (!show(route, Opener(), size))
            QSKIP("The page cannot be shown again after the presses");
        // A dialog the page opens by itself keeps Tab inside; the dialogs' own walk covers it.
        if (openDialog())
            QSKIP("A dialog shows over the page");
        QWidget *window = m_program->window();
        // From the window's first stop, so the walk ends where it wraps round.
        const QList<QWidget *> stops = global::FocusRules::tabStops(window);
        QWidget *shown = m_program->harness.view->currentPage();
        const bool hasOwnStops = std::any_of(stops.cbegin(), stops.cend(), [shown](QWidget *stop) {
            return shown && (stop == shown || shown->isAncestorOf(stop));
        });
        const auto listed = pagesWithoutControls().constFind(route);
        QVERIFY2(hasOwnStops || listed != pagesWithoutControls().cend(),
                 qPrintable(QStringLiteral("The page shows no control: ") + route));
        QVERIFY2(!hasOwnStops || listed == pagesWithoutControls().cend(),
                 qPrintable(QStringLiteral("The page is listed without controls but shows some: ")
                            + route));
        if (stops.isEmpty())
            return; // Listed: nothing to walk.
        QWidget *start = stops.constFirst();
        start->setFocus(Qt::TabFocusReason);
        QPointer<QWidget> previous;
        QWidget *last = start;
        QStringList steps{describe(start)};
        for (int press = 0; press < maxPageTabs; ++press) {
            testing::tapKey(Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            steps.append(describe(focused));
            const QString walk = steps.join(QStringLiteral(" > "));
            QVERIFY2(focused, qPrintable(QStringLiteral("Tab leaves the window: ") + walk));
            if (focused == last)
                break; // A control that keeps Tab (a text area, the sheet's grid) ends the walk.
            last = focused;
            QStringList heard;
            bool onlyTheFocused = true;
            for (QWidget *reads : focusedToReader(window)) {
                heard.append(describe(reads));
                onlyTheFocused = onlyTheFocused && proxied(reads) == proxied(focused);
            }
            QVERIFY2(onlyTheFocused && !heard.isEmpty(),
                     qPrintable(QStringLiteral("A reader hears %1 as focused at ")
                                    .arg(heard.isEmpty() ? QStringLiteral("nothing")
                                                         : heard.join(QStringLiteral(", ")))
                                + walk));
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused);
            QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(),
                     qPrintable(QStringLiteral("The focused control has no name: ") + walk));
            // What the control draws as its focused part (a list's row, a grid's cell) is named
            // too.
            QAccessibleInterface *inner = face->focusChild();
            QVERIFY2(!inner || inner == face || !inner->text(QAccessible::Name).isEmpty(),
                     qPrintable(QStringLiteral("The focused item has no name: ") + walk));
            // The page's own stops are compared, one with the next; the frame round the page
            // (rails, switcher, top bar) is left between, and floating buttons come last.
            QWidget *page = m_program->harness.view->currentPage();
            if (!page || !page->isAncestorOf(focused)) {
                previous = nullptr;
            } else if (!isFloating(focused)) {
                // Both measured now: the step may have scrolled the page.
                const QRect place = placeOf(focused);
                // The way back from the window's last stop to its first aside.
                if (previous && previous->isVisible() && focused != start
                    && goesUpBack(placeOf(previous), place)) {
                    steps.last() += QStringLiteral(" (back)");
                    QFAIL(qPrintable(QStringLiteral("Tab goes against the reading order: ")
                                     + steps.join(QStringLiteral(" > "))));
                }
                previous = focused;
            }
            if (focused == start)
                break;
        }
    }

private:
    /// True when the next stop lies above the last one and not in a column to its right: Tab
    /// went back up what was read already (beyond a few pixels of a line's unevenness).
    static bool goesUpBack(const QRect &from, const QRect &to)
    {
        constexpr int slack = 4;
        return to.top() < from.top() - slack && to.left() < from.right() - slack;
    }

    /// The dialog or sheet open over the page, or null: a dialog window of its own, else the
    /// topmost sheet or dialog drawn in the window.
    QWidget *openDialog() const
    {
        if (QWidget *modal = QApplication::activeModalWidget())
            return modal;
        QWidget *found = nullptr;
        const QList<QWidget *> widgets = m_program->window()->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            if (!widget->isVisible())
                continue;
            if (auto *sheet = qobject_cast<global::BottomSheet *>(widget);
                sheet && !sheet->isClosing())
                found = sheet;
            if (auto *overlay = qobject_cast<global::OverlayFrame *>(widget);
                overlay && !overlay->isClosing())
                found = overlay;
        }
        return found;
    }

    /// Where widget shows, in its window.
    static QRect placeOf(QWidget *widget)
    {
        return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    }

    /// True when the step from one control to the next goes against the reading order: the
    /// next lies wholly above, or on the same line (the middle of one within the other's
    /// height) but wholly before it.
    static bool goesBack(const QRect &from, const QRect &to)
    {
        if (to.bottom() < from.top())
            return true;
        const auto within = [](const QRect &a, const QRect &b) {
            return a.center().y() >= b.top() && a.center().y() <= b.bottom();
        };
        const bool sameLine = within(to, from) || within(from, to);
        return sameLine && to.right() < from.left();
    }

    /// Shows route's page (signed in again after a press signed out) with open's dialog over it.
    bool show(const QString &route, const Opener &open, QSize size = QSize(1280, 720))
    {
        closeWhatOpened(m_program->window());
        if (m_program->harness.router->currentLocation() == QStringLiteral("/login"))
            m_program->signedIn = false;
        m_program->signIn();
        m_program->window()->resize(size);
        // A dialog window of its own, closed, may have left the program's window inactive.
        m_program->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(m_program->window()))
            return false;
        if (m_program->harness.router->currentLocation() != route)
            m_program->harness.router->go(route);
        if (!QTest::qWaitFor([&] { return m_program->harness.router->currentLocation() == route; },
                             10000))
            return false;
        if (!settle())
            return false;
        if (open && (!open(*m_program) || !settle()))
            return false;
        return true;
    }

    /// The controls of the row: the dialog's when one is open, else the page's; for the shell
    /// row, the frame's outside the page.
    QList<Control> scopeControls(bool shell) const
    {
        QWidget *page = m_program->harness.view->currentPage();
        // A dialog window of its own blocks the rest while open.
        if (QWidget *modal = QApplication::activeModalWidget())
            return pressables(modal, nullptr);
        if (shell)
            return pressables(m_program->window(), page);
        // letsThrough keeps only the open dialog's controls while one is open.
        QList<Control> inDialog = pressables(m_program->window(), nullptr);
        const bool dialogOpen = !global::ModalGuard::letsThrough(page);
        if (dialogOpen)
            return inDialog;
        return page ? pressables(page, nullptr) : QList<Control>();
    }

    /// Presses control as a user does: a click at its centre when it shows there on top (after
    /// the wheel has brought it into view), else the focus on it and Space.
    static void press(const Control &control)
    {
        QWidget *widget = control.widget.data();
        // A button with a menu runs the menu's own loop until it closes, as a user would close it.
        QTimer closer;
        closer.setInterval(100);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        closer.start();
        if (auto *bar = qobject_cast<QTabBar *>(widget)) {
            const QPoint centre = bar->tabRect(control.tab).center();
            if (showsAt(bar, centre)) {
                testing::clickOn(bar, centre);
            } else {
                bar->setFocus(Qt::TabFocusReason);
                bar->setCurrentIndex(control.tab);
            }
            return;
        }
        testing::scrollIntoView(widget);
        if (widget && showsAt(widget, widget->rect().center())) {
            testing::clickOn(widget);
            return;
        }
        if (!widget)
            return;
        widget->setFocus(Qt::TabFocusReason);
        if (widget->hasFocus())
            testing::tapKey(Qt::Key_Space);
    }

    /// True when a click at point of widget lands on widget (or a child of it).
    static bool showsAt(QWidget *widget, const QPoint &point)
    {
        if (!widget || !widget->rect().contains(point) || !widget->visibleRegion().contains(point))
            return false;
        QWidget *window = widget->window();
        QWidget *under = testing::widgetAt(window, widget->mapTo(window, point));
        return under == widget || widget->isAncestorOf(under);
    }

    [[nodiscard]] bool settle()
    {
        return testing::waitUntilSettled(m_program->window(), *m_program->harness.env.container);
    }

    std::unique_ptr<Program> m_program;
    QDeadlineTimer m_budget;
};

QTEST_MAIN(CrawlerTest)
#include "crawler_test.moc"
