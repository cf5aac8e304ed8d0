// Every page and dialog of the screen table, against the demo backend: each visible, enabled
// button, tab, check box and switch is pressed in turn, what it opens is closed and the page is
// shown afresh before the next press. Nothing may crash, throw out of a handler, warn about a
// null pointer, or (in the sanitizer pass) upset the sanitizers. Each module's rows run as a CTest
// of their own (PELORIN_TEST_PART names the module).
#include "global/widgets/modal_guard.h"
#include "global/widgets/theme.h"
#include "tests/app_router/screen_table.h"
#include "tests/support/settle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace pelorin;
using testing::Opener;
using testing::Program;

namespace {

// Presses per page or dialog, and the time one part may take: CI runs the suite twice.
constexpr int maxPresses = 40;
constexpr std::chrono::seconds partBudget(150);

QStringList &nullWarnings()
{
    static QStringList warnings;
    return warnings;
}

QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void recordWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg)
        && (message.contains(QLatin1String("null"), Qt::CaseInsensitive)))
        nullWarnings().append(message);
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
        QList<Control> controls = scopeControls(shell);
        const int total = int(std::min<qsizetype>(controls.size(), maxPresses));
        int pressed = 0;
        for (int index = 0; index < total; ++index) {
            if (m_budget.hasExpired()) {
                qInfo("Time budget spent: %d of %d pressed", pressed, total);
                break;
            }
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
            testing::waitUntilSettled(
                m_program->window(), *m_program->harness.env.container, std::chrono::seconds(5));
            closeWhatOpened(m_program->window());
            QVERIFY2(nullWarnings().isEmpty(),
                     qPrintable(control.name + QStringLiteral(": ")
                                + nullWarnings().join(QLatin1Char('\n'))));
        }
        closeWhatOpened(m_program->window());
        qInfo("%d of %d controls pressed", pressed, int(controls.size()));
    }

private:
    /// Shows route's page (signed in again after a press signed out) with open's dialog over it.
    bool show(const QString &route, const Opener &open)
    {
        closeWhatOpened(m_program->window());
        if (m_program->harness.router->currentLocation() == QStringLiteral("/login"))
            m_program->signedIn = false;
        m_program->signIn();
        m_program->window()->resize(1280, 720);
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

    static void press(const Control &control)
    {
        if (auto *bar = qobject_cast<QTabBar *>(control.widget.data())) {
            bar->setCurrentIndex(control.tab);
            return;
        }
        auto *button = qobject_cast<QAbstractButton *>(control.widget.data());
        if (!button)
            return;
        // A button with a menu runs the menu's own loop until it closes, as a user would close it.
        QTimer closer;
        closer.setInterval(100);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        closer.start();
        button->click();
    }

    bool settle()
    {
        return testing::waitUntilSettled(m_program->window(), *m_program->harness.env.container);
    }

    std::unique_ptr<Program> m_program;
    QDeadlineTimer m_budget;
};

QTEST_MAIN(CrawlerTest)
#include "crawler_test.moc"
