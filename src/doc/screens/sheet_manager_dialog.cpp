/*
 * Lists the workbook's tabs and turns clicks and keys into requests to switch, rename or delete;
 * the tabs model is only read here, and the owner carries the requests out. The edit and delete
 * buttons are not widgets: the delegate paints them, and the event filter compares a click with
 * the same rectangles. Both sides therefore depend on buttonRect and on the rule that the delete
 * button exists only while there is more than one tab.
 */
#include "doc/screens/sheet_manager_dialog.h"

#include "doc/widgets/workbook_tabs_model.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace pelorin::doc {

namespace {

constexpr int kRowHeight = 48;
constexpr int kButtonSize = 36;
constexpr int kIconSize = 20;

// Places a button by its slot counted from the right edge, with 8 pixels of margin and 4 between
// slots. In a row 400 wide and 48 high at the origin, right() is 399: slot 0 starts at 399 - 8 -
// 36 = 355 and slot 1 at 315, both 6 pixels from the top.
QRect buttonRect(const QRect &row, int fromRight)
{
    return {row.right() - 8 - (fromRight + 1) * kButtonSize - fromRight * 4,
            row.top() + (row.height() - kButtonSize) / 2,
            kButtonSize,
            kButtonSize};
}

// Paints an entry: a check for the current tab, the name, then edit and delete buttons.
class SheetEntryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), kRowHeight};
    }

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        const QRect rect = option.rect;
        // The highlight is filled first, since it would cover the check, the name and the icons.
        if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
            painter->fillRect(rect, option.palette.color(QPalette::AlternateBase));
        if (index.data(WorkbookTabsModel::IsCurrentRole).toBool()) {
            painter->drawPixmap(
                QRect(rect.left() + 16, rect.top() + (rect.height() - 24) / 2, 24, 24),
                global::IconFont::pixmap(QStringLiteral("check-circle"),
                                         QColor(global::Theme::Shade::green500),
                                         24,
                                         painter->device()->devicePixelRatioF()));
        }
        const int textLeft = rect.left() + 56;
        // Measured from the second slot even when one button is shown, so names keep their width
        // as the delete button comes and goes. In a row 400 wide the name runs from 56 to 307 and
        // is elided beyond that.
        const int textRight = buttonRect(rect, 1).left() - 8;
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(QRect(textLeft, rect.top(), textRight - textLeft, rect.height()),
                          Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(
                              index.data().toString(), Qt::ElideRight, textRight - textLeft));
        const QColor iconColor = option.palette.color(QPalette::Text);
        const qreal ratio = painter->device()->devicePixelRatioF();
        const auto drawIcon = [&](const QRect &button, const QString &name) {
            // Shrinks the 36-pixel button by 8 on each side to the 20 pixels of the icon, so the
            // pixmap is not scaled.
            painter->drawPixmap(button.adjusted((kButtonSize - kIconSize) / 2,
                                                (kButtonSize - kIconSize) / 2,
                                                -(kButtonSize - kIconSize) / 2,
                                                -(kButtonSize - kIconSize) / 2),
                                global::IconFont::pixmap(name, iconColor, kIconSize, ratio));
        };
        // With a single tab the pencil moves into the right slot. editButtonRect and
        // deleteButtonRect repeat this choice and must change with it, or a click would trigger
        // another action than the icon under it.
        const bool deletable = index.model()->rowCount() > 1;
        drawIcon(buttonRect(rect, deletable ? 1 : 0), QStringLiteral("pencil"));
        if (deletable)
            drawIcon(buttonRect(rect, 0), QStringLiteral("delete"));
        painter->restore();
    }
};

} // namespace

SheetManagerDialog::SheetManagerDialog(WorkbookTabsModel *tabs, QWidget *parent)
    : QWidget(parent)
    , m_tabs(tabs)
{
    setFixedHeight(kHeight);
    setAccessibleName(QStringLiteral("Sheet Manager"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    auto *heading = global::makeLabel(QStringLiteral("Sheet Manager"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    layout->addWidget(heading);
    m_list = new QListView(this);
    m_list->setModel(tabs);
    // The view does not take ownership of a delegate; the list is its parent so that it is freed
    // with it.
    m_list->setItemDelegate(new SheetEntryDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // F2 and the other keys are handled in eventFilter, so the view must not open an inline editor
    // of its own.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAccessibleName(QStringLiteral("Sheets"));
    m_list->setAccessibleDescription(
        QStringLiteral("Enter switches to a sheet, F2 renames it, Delete deletes it"));
    // Key presses arrive at the list and mouse events at its viewport, so both are watched.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    layout->addWidget(m_list, 1);
    // Every entry shows or hides its delete button with the number of tabs.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(tabs, signal, m_list->viewport(), qOverload<>(&QWidget::update));
    setFocusProxy(m_list);
    // The first sheet is current, so the keyboard acts on an entry from the start.
    if (tabs->rowCount() > 0)
        m_list->setCurrentIndex(tabs->index(0));
}

void SheetManagerDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // However the manager opened, the list takes the keyboard once it shows, unless the user has
    // closed it meanwhile or moved the focus inside.
    QTimer::singleShot(0, this, [this] {
        // Runs after the pending events, and not at all if the manager was destroyed by then.
        // Outside a bottom sheet the pointer is null and the closing test is passed over.
        const global::BottomSheet *sheet = global::BottomSheet::of(this);
        const QWidget *focused = QApplication::focusWidget();
        if (!isVisible() || (sheet && sheet->isClosing()) || (focused && isAncestorOf(focused)))
            return;
        m_list->setFocus(Qt::PopupFocusReason);
    });
}

QRect SheetManagerDialog::editButtonRect(int row) const
{
    const QRect rect = m_list->visualRect(m_tabs->index(row));
    return buttonRect(rect, m_tabs->rowCount() > 1 ? 1 : 0);
}

QRect SheetManagerDialog::deleteButtonRect(int row) const
{
    // An empty rectangle contains no point, so the click test can use it without asking for the
    // number of tabs.
    if (m_tabs->rowCount() <= 1)
        return {};
    return buttonRect(m_list->visualRect(m_tabs->index(row)), 0);
}

// Acts on a left release over an entry and on four keys of the current entry; whatever it does not
// handle goes on to the view.
bool SheetManagerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_list->indexAt(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !index.isValid())
            return QWidget::eventFilter(watched, event);
        // Viewport coordinates, the same as those of visualRect. The two buttons are tried first,
        // and the rest of the row switches to the sheet.
        const QPoint at = mouse->position().toPoint();
        if (editButtonRect(index.row()).contains(at))
            Q_EMIT renameRequested(index.row());
        else if (deleteButtonRect(index.row()).contains(at))
            Q_EMIT deleteRequested(index.row());
        else
            Q_EMIT switchRequested(index.row());
        return true;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const QModelIndex current = m_list->currentIndex();
        if (!current.isValid())
            return QWidget::eventFilter(watched, event);
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT switchRequested(current.row());
            return true;
        case Qt::Key_F2:
            Q_EMIT renameRequested(current.row());
            return true;
        case Qt::Key_Delete:
            // The last tab cannot be deleted: the key is still consumed, but no request goes out.
            if (m_tabs->rowCount() > 1)
                Q_EMIT deleteRequested(current.row());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::doc
