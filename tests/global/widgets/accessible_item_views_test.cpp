// What a screen reader meets in a list or table: what Qt's own interface gives (children in the
// numbering of the view's own events, names, roles, states, actions, one object an item), but
// focused only while the view has the keyboard.
#include "global/widgets/accessible_item_views.h"

#include "global/widgets/check_list_delegate.h"
#include "global/widgets/date_picker_dialog.h"
#include "tests/support/accessible_twins.h"
#include "tests/support/user_input.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace pelorin::global;
using namespace pelorin;

namespace {

/// A model of rows × columns named by column letter and row number ("B3"), some checkable and
/// ticked, some not selectable or disabled, as lists and tables of the program hold.
std::unique_ptr<QStandardItemModel> letteredModel(int rows, int columns, bool checkable = false)
{
    auto model = std::make_unique<QStandardItemModel>(rows, columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto *item =
                new QStandardItem(QStringLiteral("%1%2").arg(QChar(u'A' + column)).arg(row + 1));
            item->setEditable(column % 2 == 0);
            if (checkable) {
                item->setCheckable(true);
                item->setCheckState(row % 2 ? Qt::Checked : Qt::Unchecked);
            }
            model->setItem(row, column, item);
        }
    }
    QStringList headings;
    for (int column = 0; column < columns; ++column)
        headings.append(QStringLiteral("Column %1").arg(QChar(u'A' + column)));
    model->setHorizontalHeaderLabels(headings);
    if (rows > 2) {
        model->item(1, 0)->setData(QStringLiteral("Second row"), Qt::AccessibleTextRole);
        model->item(1, 0)->setData(QStringLiteral("About the second"),
                                   Qt::AccessibleDescriptionRole);
        model->item(2, 0)->setEnabled(false);
    }
    return model;
}

/// A window holding one view, the size every twin has.
struct Shown
{
    QWidget window;
    QAbstractItemView *view = nullptr;

    explicit Shown(QAbstractItemView *made)
        : view(made)
    {
        auto *layout = new QVBoxLayout(&window);
        made->setParent(&window);
        layout->addWidget(made);
        window.resize(420, 260);
    }
};

enum class Kind { List, Table, TableNoRowHeaders, TableHiddenColumn, CheckList };

QAbstractItemView *makeView(Kind kind, QAbstractItemModel *model)
{
    if (kind == Kind::List || kind == Kind::CheckList) {
        auto *list = new QListView;
        if (kind == Kind::CheckList)
            list->setItemDelegate(new CheckListDelegate(list));
        list->setModel(model);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return list;
    }
    auto *table = new QTableView;
    table->setModel(model);
    if (kind == Kind::TableNoRowHeaders)
        table->verticalHeader()->hide();
    if (kind == Kind::TableHiddenColumn)
        table->setColumnHidden(1, true);
    table->setSortingEnabled(false);
    return table;
}

} // namespace

class AccessibleItemViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AccessibleItemViews::install(); }

    // The kit's interface and Qt's own, each of a twin view over the same model in the same
    // state, read the same: children in Qt's numbering, names, descriptions, roles, states but
    // focused, actions (a tick's toggle, a checkable row's state).
    void readsAsQtsOwn_data()
    {
        QTest::addColumn<int>("kindNumber");
        QTest::newRow("list") << int(Kind::List);
        QTest::newRow("table") << int(Kind::Table);
        QTest::newRow("table without row headers") << int(Kind::TableNoRowHeaders);
        QTest::newRow("table with a hidden column") << int(Kind::TableHiddenColumn);
        QTest::newRow("check list") << int(Kind::CheckList);
    }
    void readsAsQtsOwn()
    {
        QFETCH(int, kindNumber);
        const auto kind = Kind(kindNumber);
        const bool list = kind == Kind::List || kind == Kind::CheckList;
        auto model = letteredModel(list ? 8 : 5, list ? 1 : 4, kind == Kind::CheckList);
        AccessibleItemViews::uninstall();
        Shown qts(makeView(kind, model.get()));
        QVERIFY(QAccessible::queryAccessibleInterface(qts.view));
        AccessibleItemViews::install();
        Shown kits(makeView(kind, model.get()));
        for (Shown *shown : {&qts, &kits}) {
            shown->window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&shown->window));
            shown->view->setCurrentIndex(model->index(3, 0));
            shown->view->selectionModel()->select(model->index(4, 0), QItemSelectionModel::Select);
        }
        const QString difference = testing::firstDifference(kits.view, qts.view);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        if (kind == Kind::CheckList) {
            QAccessibleInterface *ticked =
                QAccessible::queryAccessibleInterface(kits.view)->child(1);
            QVERIFY(ticked->state().checkable && ticked->state().checked);
        }
    }

    // The date picker's month grid, a table Qt's calendar makes, reads as Qt's own does.
    void calendarReadsAsQtsOwn()
    {
        const QDate day(2026, 3, 18);
        QWidget qtsParent;
        qtsParent.resize(640, 560);
        AccessibleItemViews::uninstall();
        auto *qtsPicker =
            new DatePickerDialog(day, QDate(2026, 1, 1), QDate(2026, 12, 31), &qtsParent);
        auto *qtsGrid = qtsPicker->calendar()->findChild<QTableView *>();
        QVERIFY(qtsGrid && QAccessible::queryAccessibleInterface(qtsGrid));
        AccessibleItemViews::install();
        QWidget kitsParent;
        kitsParent.resize(640, 560);
        auto *kitsPicker =
            new DatePickerDialog(day, QDate(2026, 1, 1), QDate(2026, 12, 31), &kitsParent);
        auto *kitsGrid = kitsPicker->calendar()->findChild<QTableView *>();
        QVERIFY(kitsGrid);
        for (QWidget *parent : {&qtsParent, &kitsParent}) {
            parent->show();
            QVERIFY(QTest::qWaitForWindowExposed(parent));
        }
        qtsPicker->show();
        kitsPicker->show();
        QTRY_VERIFY(qtsGrid->isVisible() && kitsGrid->isVisible());
        const QString difference = testing::firstDifference(kitsGrid, qtsGrid);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // As the keyboard moves the current cell, and as a click sets it, every Focus and Selection
    // event the view sends names, in the view's own numbering, the cell that is current.
    void eventsNameTheCurrentCell_data()
    {
        QTest::addColumn<int>("kindNumber");
        QTest::newRow("list") << int(Kind::List);
        QTest::newRow("table") << int(Kind::Table);
        QTest::newRow("table without row headers") << int(Kind::TableNoRowHeaders);
        QTest::newRow("table with a hidden column") << int(Kind::TableHiddenColumn);
    }
    void eventsNameTheCurrentCell()
    {
        QFETCH(int, kindNumber);
        const auto kind = Kind(kindNumber);
        const bool list = kind == Kind::List;
        // A list over a model of three columns: it shows one, and its events count its rows.
        auto model = letteredModel(40, list ? 3 : 4);
        Shown shown(makeView(kind, model.get()));
        if (auto *rows = qobject_cast<QListView *>(shown.view))
            rows->setModelColumn(1);
        shown.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        testing::ReaderListening listening;
        testing::HeardEvents heard;
        shown.view->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(shown.view->hasFocus());
        shown.view->setCurrentIndex(model->index(0, list ? 1 : 0));
        heard.take(shown.view);
        const auto checkHeard = [&](const QString &step) {
            const QString misheard = heard.misheardCurrent(shown.view, list);
            QVERIFY2(misheard.isEmpty(), qPrintable(step + QStringLiteral(": ") + misheard));
        };
        const QList<std::pair<int, QString>> keys{
            {Qt::Key_Down, QStringLiteral("Down")},
            {Qt::Key_Down, QStringLiteral("Down")},
            {Qt::Key_Right, QStringLiteral("Right")},
            {Qt::Key_End, QStringLiteral("End")},
            {Qt::Key_Home, QStringLiteral("Home")},
            {Qt::Key_PageDown, QStringLiteral("Page Down")},
            {Qt::Key_Up, QStringLiteral("Up")},
        };
        for (const auto &[key, step] : keys) {
            if (list && key == Qt::Key_Right)
                continue;
            testing::tapKey(key);
            checkHeard(step);
        }
        const QModelIndex target = model->index(2, list ? 1 : 3);
        shown.view->scrollTo(target);
        testing::holdClickOn(shown.view->viewport(), shown.view->visualRect(target).center());
        QTRY_COMPARE(shown.view->currentIndex(), target);
        checkHeard(QStringLiteral("a click"));
    }

    // The object a reader holds for the focused row stays that row's while another row changes
    // and while rows come above it; it reads focused only while the view has the keyboard.
    void focusedRowKeepsItsObject_data()
    {
        QTest::addColumn<int>("kindNumber");
        QTest::newRow("list") << int(Kind::List);
        QTest::newRow("table") << int(Kind::Table);
    }
    void focusedRowKeepsItsObject()
    {
        QFETCH(int, kindNumber);
        const auto kind = Kind(kindNumber);
        auto model = letteredModel(10, kind == Kind::List ? 1 : 3);
        Shown shown(makeView(kind, model.get()));
        auto *field = new QLineEdit(&shown.window);
        field->setAccessibleName(QStringLiteral("Elsewhere"));
        shown.window.layout()->addWidget(field);
        shown.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        testing::ReaderListening listening;
        shown.view->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(shown.view->hasFocus());
        shown.view->setCurrentIndex(model->index(4, 0));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(shown.view);
        QAccessibleInterface *held = face->focusChild();
        QVERIFY(held);
        QCOMPARE(held->text(QAccessible::Name), QStringLiteral("A5"));
        QVERIFY(held->state().focused);
        const QAccessible::Id id = QAccessible::uniqueId(held);
        const int place = face->indexOfChild(held);

        model->item(7, 0)->setText(QStringLiteral("Changed"));
        QCOMPARE(QAccessible::accessibleInterface(id), held);
        QCOMPARE(face->focusChild(), held);
        QCOMPARE(face->indexOfChild(held), place);

        model->insertRow(0, new QStandardItem(QStringLiteral("New")));
        QCOMPARE(QAccessible::accessibleInterface(id), held);
        QCOMPARE(held->text(QAccessible::Name), QStringLiteral("A5"));
        QCOMPARE(face->focusChild(), held);
        QVERIFY(face->indexOfChild(held) > place);
        QCOMPARE(face->child(face->indexOfChild(held)), held);

        // The keyboard elsewhere: the row is still current, but not what a reader hears.
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(!held->state().focused);
        QVERIFY(!face->focusChild());
    }
};

QTEST_MAIN(AccessibleItemViewsTest)
#include "accessible_item_views_test.moc"
