#include "accessible_item_views.h"

#include "accessible_drawn_item.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QWindow>

namespace pelorin::global::AccessibleItemViews {

namespace {

constexpr const char *markProperty = "kitAccessibleItemView";

bool &everyView()
{
    static bool every = false;
    return every;
}

QHash<const QObject *, RowName> &rowNames()
{
    static QHash<const QObject *, RowName> names;
    return names;
}

QString textOf(const QVariant &accessible, const QVariant &display)
{
    const QString text = accessible.toString();
    return text.isEmpty() ? display.toString() : text;
}

/// One thing a view shows that is no widget of its own: a row of a list, a cell of a table or a
/// table's column header.
class ItemFace : public AccessibleDrawnItem,
                 public QAccessibleTableCellInterface,
                 public QAccessibleActionInterface
{
public:
    /// A cell or a list's row.
    ItemFace(QAbstractItemView *view, const QModelIndex &index, QAccessible::Role role)
        : AccessibleDrawnItem(view)
        , m_view(view)
        , m_index(index)
        , m_role(role)
    {}
    /// A column header.
    ItemFace(QAbstractItemView *view, int section)
        : AccessibleDrawnItem(view)
        , m_view(view)
        , m_section(section)
        , m_role(QAccessible::ColumnHeader)
    {}

    bool isHeader() const { return m_section >= 0; }
    /// The table's column header, while it shows; null for a cell or a list's row.
    QHeaderView *shownHeader() const
    {
        const auto *table = qobject_cast<QTableView *>(m_view.data());
        QHeaderView *header = table && isHeader() ? table->horizontalHeader() : nullptr;
        return header && !header->isHidden() ? header : nullptr;
    }
    int section() const { return m_section; }
    const QPersistentModelIndex &index() const { return m_index; }
    QAbstractItemView *view() const { return m_view; }

    bool isValid() const override
    {
        if (!m_view || !m_view->model())
            return false;
        return isHeader() ? m_section < m_view->model()->columnCount(m_view->rootIndex())
                          : m_index.isValid();
    }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        QAbstractItemModel *model = m_view->model();
        if (isHeader()) {
            if (t == QAccessible::Description)
                return sortText();
            if (t != QAccessible::Name)
                return {};
            return textOf(model->headerData(m_section, Qt::Horizontal, Qt::AccessibleTextRole),
                          model->headerData(m_section, Qt::Horizontal, Qt::DisplayRole));
        }
        if (t == QAccessible::Description)
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        if (t != QAccessible::Name)
            return {};
        if (const RowName name = rowNames().value(m_view.data()))
            return name(m_index);
        return textOf(m_index.data(Qt::AccessibleTextRole), m_index.data(Qt::DisplayRole));
    }
    QRect rect() const override
    {
        if (!isValid() || !m_view->isVisible())
            return {};
        if (isHeader()) {
            QHeaderView *header = shownHeader();
            if (!header || !header->isVisible())
                return {};
            const QRect section = sectionRect(header);
            return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
        }
        const QRect cell = m_view->visualRect(m_index);
        return QRect(m_view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return m_role; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        if (isHeader()) {
            // A header lies above the cells, in the header's own viewport.
            QHeaderView *header = shownHeader();
            if (!header || !header->isVisible()) {
                state.invisible = true;
            } else if (!header->viewport()->rect().intersects(sectionRect(header))) {
                state.offscreen = true;
            }
            return state;
        }
        if (!m_view->isVisible()
            || !rect().intersects(
                QRect(m_view->viewport()->mapToGlobal(QPoint(0, 0)), m_view->viewport()->size()))) {
            state.invisible = true;
            state.offscreen = true;
        }
        state.focusable = m_view->focusPolicy() != Qt::NoFocus;
        state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        if (m_view->selectionMode() != QAbstractItemView::NoSelection) {
            state.selectable = true;
            state.selected =
                m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface && !isHeader())
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface && shownHeader())
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // A column header's one action is the header's own click: it sorts the table as a click
    // on it does, or does whatever else the table makes of that click. A hidden column has none:
    // a click at its place would land on its neighbour.
    QStringList actionNames() const override
    {
        QHeaderView *header = shownHeader();
        return header && header->sectionsClickable() && header->isEnabled()
                       && !header->isSectionHidden(m_section) && header->sectionSize(m_section) > 0
                   ? QStringList{pressAction()}
                   : QStringList{};
    }
    void doAction(const QString &actionName) override
    {
        QHeaderView *header = shownHeader();
        if (actionName != pressAction() || !actionNames().contains(actionName))
            return;
        const QPointF at = QRectF(sectionRect(header)).center();
        // Only a click that lands on this column's own header: one scrolled out of the header's
        // view has no place to be clicked at.
        if (header->logicalIndexAt(at.toPoint()) != m_section)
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
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override;
    int rowIndex() const override { return m_index.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    /// The header's section, in the header's viewport.
    QRect sectionRect(QHeaderView *header) const
    {
        return {header->sectionViewportPosition(m_section),
                0,
                header->sectionSize(m_section),
                header->viewport()->height()};
    }
    /// How the table is sorted by this column, if it is.
    QString sortText() const
    {
        QHeaderView *header = shownHeader();
        if (!header || !header->isSortIndicatorShown()
            || header->sortIndicatorSection() != m_section)
            return {};
        return header->sortIndicatorOrder() == Qt::AscendingOrder
                   ? QStringLiteral("Sorted ascending")
                   : QStringLiteral("Sorted descending");
    }

    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
    int m_section = -1;
    QAccessible::Role m_role;
};

/// A painted list or table read as what it shows: a table's shown columns (their headers first),
/// a list's one column, and an editor widget open on a cell in that cell's place.
class ItemViewFace : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit ItemViewFace(QAbstractItemView *view)
        : QAccessibleWidget(
            view, qobject_cast<QTableView *>(view) ? QAccessible::Table : QAccessible::List)
    {}
    ~ItemViewFace() override { forget(); }

    QAbstractItemView *view() const { return static_cast<QAbstractItemView *>(widget()); }
    QTableView *tableView() const { return qobject_cast<QTableView *>(widget()); }

    /// The model columns shown, in the order shown.
    QList<int> shownColumns() const
    {
        QAbstractItemModel *model = view()->model();
        if (!model)
            return {};
        if (auto *list = qobject_cast<QListView *>(view())) {
            if (list->modelColumn() < model->columnCount(view()->rootIndex()))
                return {list->modelColumn()};
            return {};
        }
        QTableView *table = tableView();
        const int count = model->columnCount(view()->rootIndex());
        QList<int> columns;
        QHeaderView *header = table->horizontalHeader();
        for (int visual = 0; visual < count; ++visual) {
            const int column = header->logicalIndex(visual);
            if (column >= 0 && !table->isColumnHidden(column))
                columns.append(column);
        }
        return columns;
    }
    int headerRows() const
    {
        QTableView *table = tableView();
        return table && !table->horizontalHeader()->isHidden() ? 1 : 0;
    }
    int modelRows() const
    {
        QAbstractItemModel *model = view()->model();
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }
    /// The child position of a cell, or -1 when it does not show.
    int positionOf(const QModelIndex &index) const
    {
        if (!index.isValid() || index.model() != view()->model())
            return -1;
        const QList<int> columns = shownColumns();
        const int column = int(columns.indexOf(index.column()));
        if (column < 0)
            return -1;
        return (index.row() + headerRows()) * int(columns.size()) + column;
    }
    /// The editor widget open on index, while it shows.
    QWidget *editorOn(const QModelIndex &index) const
    {
        QWidget *editor = view()->indexWidget(index);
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
    /// control reached by Tab): a child after the cells, so a reader meets it where the focus is.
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
    int cellCount() const { return (headerRows() + modelRows()) * int(shownColumns().size()); }

    int childCount() const override { return cellCount() + int(overlaidControls().size()); }
    QAccessibleInterface *child(int position) const override
    {
        if (const int cells = cellCount(); position >= cells) {
            const QList<QWidget *> controls = overlaidControls();
            return position - cells < controls.size()
                       ? QAccessible::queryAccessibleInterface(controls.at(position - cells))
                       : nullptr;
        }
        const QList<int> columns = shownColumns();
        if (position < 0 || columns.isEmpty() || position >= cellCount())
            return nullptr;
        const int line = position / int(columns.size());
        const int column = columns.at(position % columns.size());
        if (line < headerRows())
            return remembered(position, nullptr, column);
        const QModelIndex index =
            view()->model()->index(line - headerRows(), column, view()->rootIndex());
        if (QWidget *editor = editorOn(index))
            return QAccessible::queryAccessibleInterface(editor);
        return remembered(position, &index, -1);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (const auto *item = dynamic_cast<const ItemFace *>(child)) {
            if (item->view() != view())
                return -1;
            if (item->isHeader()) {
                const int column = int(shownColumns().indexOf(item->section()));
                return headerRows() && column >= 0 ? column : -1;
            }
            return positionOf(item->index());
        }
        auto *editor = qobject_cast<QWidget *>(child->object());
        if (!editor || editor->parentWidget() != view()->viewport())
            return -1;
        if (const int overlaid = int(overlaidControls().indexOf(editor)); overlaid >= 0)
            return cellCount() + overlaid;
        return positionOf(indexOfEditor(editor));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
        if (view()->viewport()->rect().contains(inViewport)) {
            const int position = positionOf(view()->indexAt(inViewport));
            return position >= 0 ? child(position) : nullptr;
        }
        QTableView *table = tableView();
        if (!table || !headerRows())
            return nullptr;
        QHeaderView *header = table->horizontalHeader();
        const QPoint inHeader = header->viewport()->mapFromGlobal(QPoint(x, y));
        if (!header->viewport()->rect().contains(inHeader))
            return nullptr;
        const int column = int(shownColumns().indexOf(header->logicalIndexAt(inHeader.x())));
        return column >= 0 ? child(column) : nullptr;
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

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QString columnDescription(int column) const override
    {
        const QList<int> columns = shownColumns();
        if (column < 0 || column >= columns.size())
            return {};
        QAbstractItemModel *model = view()->model();
        return textOf(model->headerData(columns.at(column), Qt::Horizontal, Qt::AccessibleTextRole),
                      model->headerData(columns.at(column), Qt::Horizontal, Qt::DisplayRole));
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return int(shownColumns().size()); }
    int rowCount() const override { return modelRows(); }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        if (!view()->selectionModel())
            return cells;
        for (const QModelIndex &index : view()->selectionModel()->selectedIndexes()) {
            if (QAccessibleInterface *cell = child(positionOf(index)))
                cells.append(cell);
        }
        return cells;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        const QList<int> columns = shownColumns();
        if (!view()->selectionModel() || columns.isEmpty())
            return rows;
        for (const QModelIndex &index :
             view()->selectionModel()->selectedRows(columns.constFirst()))
            rows.append(index.row());
        return rows;
    }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        const int columns = columnCount();
        if (row < 0 || row >= modelRows() || column < 0 || column >= columns)
            return nullptr;
        return child((row + headerRows()) * columns + column);
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        return view()->selectionModel()
               && view()->selectionModel()->isRowSelected(row, view()->rootIndex());
    }
    // Selection stays the view's own: a reader moves through the rows, it does not pick them.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override { forget(); }

private:
    /// The face of the header of column (index null) or of the cell at index, kept under its
    /// position while it still stands for the same thing.
    QAccessibleInterface *remembered(int position, const QModelIndex *index, int column) const
    {
        if (const QAccessible::Id id = m_children.value(position)) {
            auto *kept = dynamic_cast<ItemFace *>(QAccessible::accessibleInterface(id));
            const bool same = kept
                              && (index ? !kept->isHeader() && kept->index() == *index
                                        : kept->isHeader() && kept->section() == column);
            if (same)
                return kept;
            m_children.remove(position);
            QAccessible::deleteAccessibleInterface(id);
        }
        auto *made = index ? new ItemFace(
                         view(), *index, tableView() ? QAccessible::Cell : QAccessible::ListItem)
                           : new ItemFace(view(), column);
        m_children.insert(position, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    void forget()
    {
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
    }

    mutable QHash<int, QAccessible::Id> m_children;
};

QList<QAccessibleInterface *> ItemFace::columnHeaderCells() const
{
    auto *viewFace = dynamic_cast<ItemViewFace *>(parent());
    if (!viewFace || isHeader() || !viewFace->headerRows())
        return {};
    const int column = columnIndex();
    QAccessibleInterface *header = column >= 0 ? viewFace->child(column) : nullptr;
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

int ItemFace::columnIndex() const
{
    auto *viewFace = dynamic_cast<ItemViewFace *>(parent());
    return viewFace
               ? int(viewFace->shownColumns().indexOf(isHeader() ? m_section : m_index.column()))
               : -1;
}

QAccessibleInterface *itemViewFactory(const QString &, QObject *object)
{
    if (!object)
        return nullptr;
    auto *view = qobject_cast<QAbstractItemView *>(object);
    // Every list and table once installed for all; a combo box's list is read through the
    // combo box.
    const bool every = everyView()
                       && (qobject_cast<QListView *>(object) || qobject_cast<QTableView *>(object))
                       && !object->inherits("QComboBoxListView");
    if (!every && !object->property(markProperty).toBool())
        return nullptr;
    return view ? new ItemViewFace(view) : nullptr;
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(itemViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void mark(QAbstractItemView *view)
{
    installFactory();
    if (!view)
        return;
    view->setProperty(markProperty, true);
    // An interface Qt made before (setting a name makes one) would list the model's columns.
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

} // namespace pelorin::global::AccessibleItemViews
