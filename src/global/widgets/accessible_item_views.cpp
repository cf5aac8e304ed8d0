#include "accessible_item_views.h"

#include "accessible_drawn_item.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>

namespace pelorin::global::AccessibleItemViews {

namespace {

constexpr const char *markProperty = "kitAccessibleItemView";

bool &everyView()
{
    static bool every = false;
    return every;
}

/// True while Qt's own interface of a view is being made for the kit's to wrap.
bool &makingQtsOwn()
{
    static bool making = false;
    return making;
}

QHash<const QObject *, RowName> &rowNames()
{
    static QHash<const QObject *, RowName> names;
    return names;
}

bool isItem(QAccessible::Role role)
{
    return role == QAccessible::Cell || role == QAccessible::ListItem;
}

/// The model index of one of Qt's cells of view (a list's in its shown column), or an invalid
/// one.
QModelIndex indexOfCell(const QAbstractItemView *view, QAccessibleTableCellInterface *cell)
{
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!cell || !model)
        return {};
    const auto *list = qobject_cast<const QListView *>(view);
    return model->index(
        cell->rowIndex(), list ? list->modelColumn() : cell->columnIndex(), view->rootIndex());
}

class ItemViewFace;

/// One of Qt's own children of a list or table (a cell, a list's row, a header, the corner) as
/// the kit shows it: Qt's answers, but focused only while the view has the keyboard, a list's
/// row named as its delegate draws it, a column header's sort and press.
class ItemFace : public AccessibleDrawnItem,
                 public QAccessibleTableCellInterface,
                 public QAccessibleActionInterface
{
public:
    ItemFace(QAbstractItemView *view, QAccessibleInterface *own)
        : AccessibleDrawnItem(view)
        , m_view(view)
        , m_own(own)
        , m_ownId(QAccessible::uniqueId(own))
    {}

    /// Qt's own child, while Qt keeps it.
    QAccessibleInterface *own() const
    {
        return QAccessible::accessibleInterface(m_ownId) == m_own ? m_own : nullptr;
    }
    bool wraps(const QAccessibleInterface *own) const { return own && m_own == own && this->own(); }
    QAbstractItemView *view() const { return m_view; }

    bool isValid() const override
    {
        QAccessibleInterface *inner = own();
        return m_view && inner && inner->isValid();
    }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (QAccessibleInterface *inner = own())
            inner->setText(t, text);
    }
    QRect rect() const override
    {
        QAccessibleInterface *inner = own();
        return inner ? inner->rect() : QRect();
    }
    QAccessible::Role role() const override
    {
        QAccessibleInterface *inner = own();
        return inner ? inner->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessibleInterface *inner = own();
        if (!inner || !m_view)
            return {};
        QAccessible::State state = inner->state();
        // Qt's item reads focused whenever it is current; a reader hears only the control that
        // has the keyboard.
        if (!m_view->hasFocus())
            state.focused = false;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        QAccessibleInterface *inner = own();
        if (!inner)
            return nullptr;
        if (type == QAccessible::TableCellInterface && ownCell())
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface
            && (inner->actionInterface() || shownColumnHeader()))
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        QAccessibleInterface *inner = own();
        QStringList names;
        if (inner && inner->actionInterface())
            names = inner->actionInterface()->actionNames();
        if (pressableHeader())
            names.append(pressAction());
        return names;
    }
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        QAccessibleInterface *inner = own();
        return inner && inner->actionInterface()
                   ? inner->actionInterface()->keyBindingsForAction(actionName)
                   : QStringList();
    }

    bool isSelected() const override
    {
        QAccessibleTableCellInterface *cell = ownCell();
        return cell && cell->isSelected();
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override
    {
        QAccessibleTableCellInterface *cell = ownCell();
        if (!cell)
            return -1;
        // A list reads as one column, its shown one.
        return qobject_cast<QListView *>(m_view.data()) ? 0 : cell->columnIndex();
    }
    int rowIndex() const override
    {
        QAccessibleTableCellInterface *cell = ownCell();
        return cell ? cell->rowIndex() : -1;
    }
    int columnExtent() const override
    {
        QAccessibleTableCellInterface *cell = ownCell();
        return cell ? cell->columnExtent() : 0;
    }
    int rowExtent() const override
    {
        QAccessibleTableCellInterface *cell = ownCell();
        return cell ? cell->rowExtent() : 0;
    }
    QAccessibleInterface *table() const override { return parent(); }

    /// The model index of Qt's cell, or an invalid one.
    QModelIndex modelIndex() const
    {
        return isItem(role()) ? indexOfCell(m_view, ownCell()) : QModelIndex();
    }

private:
    QAccessibleTableCellInterface *ownCell() const
    {
        QAccessibleInterface *inner = own();
        return inner ? inner->tableCellInterface() : nullptr;
    }
    ItemViewFace *viewFace() const;
    /// The column this column header heads, or -1.
    int section() const;
    /// The table's column header, while it shows and this is one of its sections.
    QHeaderView *shownColumnHeader() const
    {
        if (role() != QAccessible::ColumnHeader)
            return nullptr;
        const auto *table = qobject_cast<QTableView *>(m_view.data());
        QHeaderView *header = table ? table->horizontalHeader() : nullptr;
        return header && !header->isHidden() ? header : nullptr;
    }
    // A column header's press is the header's own click: it sorts the table as a click on it
    // does, or does whatever else the table makes of that click. A hidden column has none: a
    // click at its place would land on its neighbour.
    bool pressableHeader() const
    {
        QHeaderView *header = shownColumnHeader();
        const int column = header ? section() : -1;
        return column >= 0 && header->sectionsClickable() && header->isEnabled()
               && !header->isSectionHidden(column) && header->sectionSize(column) > 0;
    }
    /// The column's section, in the header's viewport.
    static QRect sectionRect(QHeaderView *header, int column)
    {
        return {header->sectionViewportPosition(column),
                0,
                header->sectionSize(column),
                header->viewport()->height()};
    }
    /// How the table is sorted by this column, if it is.
    QString sortText() const
    {
        QHeaderView *header = shownColumnHeader();
        if (!header || !header->isSortIndicatorShown()
            || header->sortIndicatorSection() != section())
            return {};
        return header->sortIndicatorOrder() == Qt::AscendingOrder
                   ? QStringLiteral("Sorted ascending")
                   : QStringLiteral("Sorted descending");
    }

    QPointer<QAbstractItemView> m_view;
    QAccessibleInterface *m_own;
    QAccessible::Id m_ownId;
};

/// A list or table as Qt's own interface reads it, with the kit's children in place of Qt's: an
/// editor widget open on a cell in the cell's place, and a control laid over the rows that holds
/// the focus (a row's control reached by Tab) after them. A list reads as its rows, which is
/// how the list's own events count them, whatever columns its model holds.
class ItemViewFace : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    ItemViewFace(QAbstractItemView *view, QAccessibleInterface *own)
        : QAccessibleWidget(view, own->role())
        , m_own(own)
        , m_ownId(QAccessible::uniqueId(own))
    {}
    ~ItemViewFace() override
    {
        for (auto face = m_faces.cbegin(); face != m_faces.cend(); ++face)
            QAccessible::deleteAccessibleInterface(face.value());
        // Qt's own interface stays in the cache under the view beside this one; it goes with it.
        QAccessible::deleteAccessibleInterface(m_ownId);
    }

    QAbstractItemView *view() const { return static_cast<QAbstractItemView *>(widget()); }
    QAccessibleInterface *own() const
    {
        return QAccessible::accessibleInterface(m_ownId) == m_own ? m_own : nullptr;
    }
    QAccessibleTableInterface *ownTable() const
    {
        QAccessibleInterface *inner = own();
        return inner ? inner->tableInterface() : nullptr;
    }
    QListView *listView() const { return qobject_cast<QListView *>(view()); }

    bool isValid() const override { return QAccessibleWidget::isValid() && ownTable(); }

    /// Qt's numbering of a list counts every model column; the list's events count its rows.
    int ownColumns() const
    {
        QAccessibleTableInterface *table = ownTable();
        return table ? table->columnCount() : 0;
    }
    bool listShowsItsColumn() const
    {
        const int column = listView()->modelColumn();
        return column >= 0 && column < ownColumns();
    }
    /// How many of the children are Qt's (or stand in their place).
    int itemCount() const
    {
        QAccessibleInterface *inner = own();
        if (!inner)
            return 0;
        if (listView())
            return listShowsItsColumn() ? ownTable()->rowCount() : 0;
        return inner->childCount();
    }
    int ownPosition(int position) const
    {
        if (position < 0 || position >= itemCount())
            return -1;
        return listView() ? position * ownColumns() + listView()->modelColumn() : position;
    }
    int positionOfOwn(int ownPosition) const
    {
        if (ownPosition < 0 || !listView())
            return ownPosition;
        const int columns = ownColumns();
        return columns > 0 && ownPosition % columns == listView()->modelColumn()
                   ? ownPosition / columns
                   : -1;
    }

    /// Qt's child at its own position. Qt follows the model by the change events the view sends
    /// while a reader listens; one it missed (none are sent without a reader) leaves a child
    /// under a position that is no longer its own, and Qt starts its children anew.
    QAccessibleInterface *ownChild(int ownPosition) const
    {
        QAccessibleInterface *inner = own();
        if (!inner || ownPosition < 0)
            return nullptr;
        QAccessibleInterface *child = inner->child(ownPosition);
        if (child && inner->indexOfChild(child) != ownPosition) {
            QAccessibleTableModelChangeEvent reset(view(),
                                                   QAccessibleTableModelChangeEvent::ModelReset);
            const_cast<ItemViewFace *>(this)->modelChange(&reset);
            child = inner->child(ownPosition);
        }
        return child;
    }
    /// The kit's child standing for Qt's child: the editor open on its cell, or its face.
    QAccessibleInterface *present(QAccessibleInterface *child) const
    {
        if (!child)
            return nullptr;
        if (isItem(child->role())) {
            if (QWidget *editor = editorOn(indexOfCell(view(), child->tableCellInterface())))
                return QAccessible::queryAccessibleInterface(editor);
        }
        return faceOf(child);
    }
    /// The face of Qt's child, the same for as long as Qt keeps the child.
    ItemFace *faceOf(QAccessibleInterface *child) const
    {
        const QAccessible::Id ownId = QAccessible::uniqueId(child);
        if (const QAccessible::Id id = m_faces.value(ownId)) {
            auto *kept = dynamic_cast<ItemFace *>(QAccessible::accessibleInterface(id));
            if (kept && kept->wraps(child))
                return kept;
            QAccessible::deleteAccessibleInterface(id);
        }
        auto *made = new ItemFace(view(), child);
        m_faces.insert(ownId, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    /// The position of Qt's child of the model index, or -1.
    int positionOf(const QModelIndex &index) const
    {
        QAccessibleTableInterface *table = ownTable();
        if (!table || !index.isValid() || index.model() != view()->model()
            || index.parent() != view()->rootIndex())
            return -1;
        if (QListView *list = listView())
            return index.column() == list->modelColumn() && listShowsItsColumn() ? index.row() : -1;
        QAccessibleInterface *cell = table->cellAt(index.row(), index.column());
        return cell ? own()->indexOfChild(cell) : -1;
    }

    /// The editor widget open on index, while it shows.
    QWidget *editorOn(const QModelIndex &index) const
    {
        QWidget *editor = index.isValid() ? view()->indexWidget(index) : nullptr;
        return editor && editor->isVisible() ? editor : nullptr;
    }
    /// The child of the viewport that holds widget, or null.
    QWidget *viewportChildHolding(QWidget *widget) const
    {
        for (QWidget *up = widget; up && up != view(); up = up->parentWidget()) {
            if (up->parentWidget() == view()->viewport())
                return up;
        }
        return nullptr;
    }
    /// The index the editor widget is open on, or an invalid one.
    QModelIndex indexOfEditor(QWidget *editor) const
    {
        const QModelIndex index = view()->indexAt(editor->geometry().center());
        return index.isValid() && view()->indexWidget(index) == editor ? index : QModelIndex();
    }
    /// The control laid over the rows that holds the focus and is no cell's editor (a row's
    /// control reached by Tab): a child after the items, so a reader meets it where the focus is.
    QList<QWidget *> overlaidControls() const
    {
        QList<QWidget *> controls;
        for (QObject *child : view()->viewport()->children()) {
            auto *control = qobject_cast<QWidget *>(child);
            if (control && control->isVisible() && control->hasFocus()
                && !indexOfEditor(control).isValid())
                controls.append(control);
        }
        return controls;
    }

    int childCount() const override { return itemCount() + int(overlaidControls().size()); }
    QAccessibleInterface *child(int position) const override
    {
        if (position < 0)
            return nullptr;
        if (const int items = itemCount(); position >= items) {
            const QList<QWidget *> controls = overlaidControls();
            return position - items < controls.size()
                       ? QAccessible::queryAccessibleInterface(controls.at(position - items))
                       : nullptr;
        }
        return present(ownChild(ownPosition(position)));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        QAccessibleInterface *inner = own();
        if (!child || !inner)
            return -1;
        if (const auto *face = dynamic_cast<const ItemFace *>(child)) {
            QAccessibleInterface *wrapped = face->own();
            if (face->view() != view() || !wrapped)
                return -1;
            return positionOfOwn(inner->indexOfChild(wrapped));
        }
        auto *widget = qobject_cast<QWidget *>(child->object());
        if (!widget || widget->parentWidget() != view()->viewport())
            return -1;
        if (const int overlaid = int(overlaidControls().indexOf(widget)); overlaid >= 0)
            return itemCount() + overlaid;
        return positionOf(indexOfEditor(widget));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at(x, y);
        for (QWidget *control : overlaidControls()) {
            if (QRect(control->mapToGlobal(QPoint(0, 0)), control->size()).contains(at))
                return QAccessible::queryAccessibleInterface(control);
        }
        const QPoint inViewport = view()->viewport()->mapFromGlobal(at);
        if (view()->viewport()->rect().contains(inViewport)) {
            const int position = positionOf(view()->indexAt(inViewport));
            return position >= 0 ? child(position) : nullptr;
        }
        // Qt finds no header at a point; the kit finds the column header under it.
        auto *table = qobject_cast<QTableView *>(view());
        QHeaderView *header = table ? table->horizontalHeader() : nullptr;
        if (!header || header->isHidden())
            return nullptr;
        const QPoint inHeader = header->viewport()->mapFromGlobal(at);
        const int column =
            header->viewport()->rect().contains(inHeader) ? header->logicalIndexAt(inHeader) : -1;
        if (column < 0)
            return nullptr;
        QAccessibleInterface *heading = ownChild(column + (table->verticalHeader() ? 1 : 0));
        return heading && heading->role() == QAccessible::ColumnHeader ? present(heading) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        QWidget *focus = QApplication::focusWidget();
        if (QWidget *editor = focus ? viewportChildHolding(focus) : nullptr) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(editor);
            QAccessibleInterface *inner = face ? face->focusChild() : nullptr;
            return inner ? inner : face;
        }
        if (!view()->hasFocus())
            return nullptr;
        const int position = positionOf(view()->currentIndex());
        return position >= 0 ? child(position) : nullptr;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The table's answers are Qt's; a list's are those of its one shown column.
    QAccessibleInterface *caption() const override
    {
        QAccessibleTableInterface *table = ownTable();
        return table ? present(table->caption()) : nullptr;
    }
    QAccessibleInterface *summary() const override
    {
        QAccessibleTableInterface *table = ownTable();
        return table ? present(table->summary()) : nullptr;
    }
    QString columnDescription(int column) const override
    {
        QAccessibleTableInterface *table = ownTable();
        if (!table)
            return {};
        if (QListView *list = listView())
            return column == 0 ? table->columnDescription(list->modelColumn()) : QString();
        return table->columnDescription(column);
    }
    QString rowDescription(int row) const override
    {
        QAccessibleTableInterface *table = ownTable();
        return table ? table->rowDescription(row) : QString();
    }
    int columnCount() const override
    {
        QAccessibleTableInterface *table = ownTable();
        if (!table)
            return 0;
        if (listView())
            return listShowsItsColumn() ? 1 : 0;
        return table->columnCount();
    }
    int rowCount() const override
    {
        QAccessibleTableInterface *table = ownTable();
        return table ? table->rowCount() : 0;
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override
    {
        QAccessibleTableInterface *table = ownTable();
        return table ? table->selectedRowCount() : 0;
    }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        QAccessibleTableInterface *table = ownTable();
        if (!table)
            return cells;
        for (QAccessibleInterface *cell : table->selectedCells()) {
            if (cell && positionOfOwn(own()->indexOfChild(cell)) >= 0)
                cells.append(present(cell));
        }
        return cells;
    }
    QList<int> selectedColumns() const override
    {
        QAccessibleTableInterface *table = ownTable();
        if (!table)
            return {};
        if (QListView *list = listView())
            return table->selectedColumns().contains(list->modelColumn()) ? QList<int>{0}
                                                                          : QList<int>{};
        return table->selectedColumns();
    }
    QList<int> selectedRows() const override
    {
        QAccessibleTableInterface *table = ownTable();
        return table ? table->selectedRows() : QList<int>();
    }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        QAccessibleTableInterface *table = ownTable();
        if (!table || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        if (listView())
            return child(row);
        return present(table->cellAt(row, column));
    }
    bool isColumnSelected(int column) const override
    {
        QAccessibleTableInterface *table = ownTable();
        return table && table->isColumnSelected(ownColumn(column));
    }
    bool isRowSelected(int row) const override
    {
        QAccessibleTableInterface *table = ownTable();
        return table && table->isRowSelected(row);
    }
    bool selectRow(int row) override
    {
        QAccessibleTableInterface *table = ownTable();
        return table && table->selectRow(row);
    }
    bool selectColumn(int column) override
    {
        QAccessibleTableInterface *table = ownTable();
        return table && table->selectColumn(ownColumn(column));
    }
    bool unselectRow(int row) override
    {
        QAccessibleTableInterface *table = ownTable();
        return table && table->unselectRow(row);
    }
    bool unselectColumn(int column) override
    {
        QAccessibleTableInterface *table = ownTable();
        return table && table->unselectColumn(ownColumn(column));
    }
    // Qt keeps its children through a change of data and moves them on an insert or removal;
    // the faces follow Qt's, so a change costs what it costs Qt.
    void modelChange(QAccessibleTableModelChangeEvent *event) override
    {
        if (QAccessibleTableInterface *table = ownTable())
            table->modelChange(event);
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            forgetGone();
    }

private:
    int ownColumn(int column) const
    {
        if (QListView *list = listView())
            return column == 0 ? list->modelColumn() : -1;
        return column;
    }
    /// Drops the faces of the children Qt let go.
    void forgetGone()
    {
        for (auto face = m_faces.begin(); face != m_faces.end();) {
            auto *kept = dynamic_cast<ItemFace *>(QAccessible::accessibleInterface(face.value()));
            if (kept && kept->own()) {
                ++face;
                continue;
            }
            QAccessible::deleteAccessibleInterface(face.value());
            face = m_faces.erase(face);
        }
    }

    QAccessibleInterface *m_own;
    QAccessible::Id m_ownId;
    /// The face of each of Qt's children asked for, by the child's id.
    mutable QHash<QAccessible::Id, QAccessible::Id> m_faces;
};

ItemViewFace *ItemFace::viewFace() const
{
    return dynamic_cast<ItemViewFace *>(parent());
}

int ItemFace::section() const
{
    ItemViewFace *viewFace = this->viewFace();
    QAccessibleInterface *inner = own();
    const auto *table = qobject_cast<QTableView *>(m_view.data());
    if (!viewFace || !inner || !table || !viewFace->own())
        return -1;
    // Qt counts the row headers' column before the first column.
    return viewFace->own()->indexOfChild(inner) - (table->verticalHeader() ? 1 : 0);
}

QString ItemFace::text(QAccessible::Text t) const
{
    QAccessibleInterface *inner = own();
    if (!inner || !m_view)
        return {};
    if (t == QAccessible::Name && role() == QAccessible::ListItem) {
        if (const RowName name = rowNames().value(m_view.data())) {
            const QModelIndex index = modelIndex();
            return index.isValid() ? name(index) : QString();
        }
    }
    if (t == QAccessible::Description && role() == QAccessible::ColumnHeader) {
        if (const QString sorted = sortText(); !sorted.isEmpty())
            return sorted;
    }
    return inner->text(t);
}

void ItemFace::doAction(const QString &actionName)
{
    if (actionName != pressAction() || !pressableHeader()) {
        QAccessibleInterface *inner = own();
        if (inner && inner->actionInterface())
            inner->actionInterface()->doAction(actionName);
        return;
    }
    QHeaderView *header = shownColumnHeader();
    const int column = section();
    const QPointF at = QRectF(sectionRect(header, column)).center();
    // Only a click that lands on this column's own header: one scrolled out of the header's
    // view has no place to be clicked at.
    if (header->logicalIndexAt(at.toPoint()) != column)
        return;
    const QPointF global = header->viewport()->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type,
                          at,
                          global,
                          Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(header->viewport(), &click);
    }
}

// The headers are the table's own children, not new ones at each question as Qt's are.
QList<QAccessibleInterface *> ItemFace::columnHeaderCells() const
{
    ItemViewFace *viewFace = this->viewFace();
    const auto *table = qobject_cast<QTableView *>(m_view.data());
    QAccessibleTableCellInterface *cell = ownCell();
    if (!viewFace || !table || !cell)
        return {};
    const int rowHeaders = table->verticalHeader() ? 1 : 0;
    QAccessibleInterface *heading = viewFace->ownChild(cell->columnIndex() + rowHeaders);
    if (!heading || heading->role() != QAccessible::ColumnHeader)
        return {};
    return {viewFace->present(heading)};
}

QList<QAccessibleInterface *> ItemFace::rowHeaderCells() const
{
    ItemViewFace *viewFace = this->viewFace();
    const auto *table = qobject_cast<QTableView *>(m_view.data());
    QAccessibleTableCellInterface *cell = ownCell();
    if (!viewFace || !table || !cell || !table->verticalHeader())
        return {};
    const int headerRows = table->horizontalHeader() ? 1 : 0;
    QAccessibleInterface *heading =
        viewFace->ownChild((cell->rowIndex() + headerRows) * (viewFace->ownColumns() + 1));
    if (!heading || heading->role() != QAccessible::RowHeader)
        return {};
    return {viewFace->present(heading)};
}

QAccessibleInterface *itemViewFactory(const QString &, QObject *object)
{
    if (!object || makingQtsOwn())
        return nullptr;
    auto *view = qobject_cast<QAbstractItemView *>(object);
    // Every list and table once installed for all; a combo box's list is read through the
    // combo box.
    const bool every = everyView()
                       && (qobject_cast<QListView *>(object) || qobject_cast<QTableView *>(object))
                       && !object->inherits("QComboBoxListView");
    if (!view || (!every && !object->property(markProperty).toBool()))
        return nullptr;
    // Qt's own interface of the view, which the kit's stands over. Both stay cached under the
    // view (the cache holds an interface for each class a view was asked as) and go with it;
    // the kit's, made last, is the one found.
    makingQtsOwn() = true;
    QAccessibleInterface *own = QAccessible::queryAccessibleInterface(view);
    makingQtsOwn() = false;
    if (!own || !own->tableInterface() || dynamic_cast<ItemViewFace *>(own))
        return nullptr;
    return new ItemViewFace(view, own);
}

void installFactory()
{
    // Qt adds a factory once however often it is installed.
    QAccessible::installFactory(itemViewFactory);
}

void mark(QAbstractItemView *view)
{
    installFactory();
    if (!view)
        return;
    view->setProperty(markProperty, true);
    // An interface Qt made before (setting a name makes one) would be Qt's own alone.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(view);
        made && !dynamic_cast<ItemViewFace *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void markRowList(QListView *view, RowName name)
{
    if (!view)
        return;
    if (name) {
        rowNames().insert(view, std::move(name));
        QObject::connect(view, &QObject::destroyed, [view] { rowNames().remove(view); });
    }
    mark(view);
}

void markTable(QTableView *table)
{
    mark(table);
}

void install()
{
    everyView() = true;
    installFactory();
}

void uninstall()
{
    everyView() = false;
    QAccessible::removeFactory(itemViewFactory);
}

} // namespace pelorin::global::AccessibleItemViews
