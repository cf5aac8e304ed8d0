/*
 * Keeps a wrapping list of chips exactly as tall as its lines, with no scroll bars. A change of
 * rows runs followRows and a change of width runs resizeEvent; both end in fitHeight, which fixes
 * the height that neededHeight works out. Removal is only requested, by the glyph or by a key, and
 * the chip goes once the model drops its row.
 */
#include "guest_chip_list.h"

#include "global/widgets/see_through_list.h"
#include "guest_chip_delegate.h"
#include "guest_list_model.h"

#include <QKeyEvent>

#include <algorithm>

namespace pelorin::calendar {

namespace {
constexpr int chipSpacing = 4;
}

GuestChipList::GuestChipList(GuestListModel *model, QWidget *parent)
    : QListView(parent)
    , m_model(model)
{
    setAccessibleName(QStringLiteral("Guests"));
    setModel(model);
    m_delegate = new GuestChipDelegate(this);
    setItemDelegate(m_delegate);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setSpacing(chipSpacing);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    global::setSeeThrough(this);

    connect(m_delegate, &GuestChipDelegate::removeRequested, this, &GuestChipList::removeRequested);
    // Connected after setModel, so the view's own handlers for these signals run before
    // followRows.
    connect(model, &QAbstractItemModel::rowsInserted, this, &GuestChipList::followRows);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &GuestChipList::followRows);
    connect(model, &QAbstractItemModel::modelReset, this, &GuestChipList::followRows);
    followRows();
}

void GuestChipList::followRows()
{
    fitHeight();
    // No chip, no stop: the list is then no higher than nothing and could not show its focus.
    const bool empty = m_model->rowCount() == 0;
    // Taking away the focus policy does not take away focus already held, so the focus is passed
    // on first.
    if (empty && hasFocus())
        focusNextChild();
    setFocusPolicy(empty ? Qt::NoFocus : Qt::StrongFocus);
}

QRect GuestChipList::chipRect(int row) const
{
    return visualRect(m_model->index(row, 0));
}

// The flow a wrapping list view lays out, replayed to know its height for a width.
int GuestChipList::neededHeight(int width) const
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return 0;
    QStyleOptionViewItem option;
    // Gives the delegate the view's own font and metrics, so the widths measured here match the
    // laid out chips.
    initViewItemOption(&option);
    int x = 0;
    int lineHeight = 0;
    int height = 0;
    for (int row = 0; row < rows; ++row) {
        const QSize size = m_delegate->sizeHint(option, m_model->index(row, 0));
        const int cell = size.width() + 2 * chipSpacing;
        // With a width of 250, chips of 100, 120 and 90 take cells of 108, 128 and 98. The first
        // two reach 236, the third would reach 334 and wraps, and two lines of 40 give 80. A chip
        // wider than the view gets a line to itself.
        if (x > 0 && x + cell > width) {
            height += lineHeight;
            x = 0;
            lineHeight = 0;
        }
        x += cell;
        lineHeight = std::max(lineHeight, size.height() + 2 * chipSpacing);
    }
    return height + lineHeight;
}

void GuestChipList::fitHeight()
{
    // The viewport may have no width yet, in which case the widget's own width stands in.
    const int height = neededHeight(viewport()->width() > 0 ? viewport()->width() : width());
    // Setting the height can bring resizeEvent and this method back; the comparison ends that
    // loop. The minimum is checked too, since a height that happens to match may not be fixed yet.
    if (height != this->height() || minimumHeight() != height) {
        setFixedHeight(height);
        updateGeometry();
    }
    // Needed even at an unchanged height, as chips may have moved within their lines.
    scheduleDelayedItemsLayout();
}

QSize GuestChipList::sizeHint() const
{
    return {QListView::sizeHint().width(), neededHeight(width())};
}

// A width of 0 lets the surrounding layout narrow the list freely; the chips then wrap into more
// lines.
QSize GuestChipList::minimumSizeHint() const
{
    return {0, neededHeight(width())};
}

void GuestChipList::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && currentIndex().isValid()) {
        Q_EMIT removeRequested(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

void GuestChipList::focusInEvent(QFocusEvent *event)
{
    // A chip is current whenever the list holds the focus, so the focus shows on it.
    if (!currentIndex().isValid() && m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, 0));
    QListView::focusInEvent(event);
}

void GuestChipList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    fitHeight();
}

} // namespace pelorin::calendar
