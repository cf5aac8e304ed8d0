#include "calendar_entry_delegate.h"

#include "board/models/board_color.h"
#include "board/widgets/task_list_model.h"
#include "global/widgets/theme.h"

#include <QPainter>

namespace pelorin::board {

namespace {

constexpr int lineHeight = 15;

} // namespace

CalendarEntryDelegate::CalendarEntryDelegate(Style style, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_style(style)
{}

QColor CalendarEntryDelegate::entryColor(const Task &task)
{
    QColor color = boardColor(TaskListModel::detailColor(task.statusDetail()), QColor(0xFF64B5F6));
    color.setAlphaF(0.15f);
    return color;
}

void CalendarEntryDelegate::paint(QPainter *painter,
                                  const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const Task *task = TaskListModel::taskOf(index);
    if (!task)
        return;
    const auto &colors = global::Theme::colors();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(option.rect).adjusted(2, 2, -2, -2);
    painter->setPen(option.state & QStyle::State_HasFocus ? QPen(colors.primary, 2) : Qt::NoPen);
    painter->setBrush(m_style == Style::DayList ? QColor(0xFFE8F5E9) : entryColor(*task));
    painter->drawRoundedRect(box, 4, 4);
    const QRect inner = box.toRect().adjusted(6, 3, -6, -3);
    QFont bold = global::Theme::font(m_style == Style::DayList ? 10.5 : 8.5, QFont::Bold);
    painter->setFont(bold);
    painter->setPen(colors.onSurface);
    int y = inner.top();
    const int titleHeight = m_style == Style::DayList ? inner.height() : lineHeight;
    painter->drawText(QRect(inner.left(), y, inner.width(), titleHeight),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(bold).elidedText(task->title(), Qt::ElideRight, inner.width()));
    if (m_style == Style::Cell) {
        QFont small = global::Theme::font(8);
        painter->setFont(small);
        const QFontMetrics metrics(small);
        const QString project = TaskListModel::detailName(task->projectDetail());
        if (!project.isEmpty()) {
            y += lineHeight;
            painter->setPen(QColor(0xFF757575));
            painter->drawText(QRect(inner.left(), y, inner.width(), lineHeight),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(project, Qt::ElideRight, inner.width()));
        }
        const QString label = TaskListModel::detailName(task->labelDetail());
        if (!label.isEmpty()) {
            y += lineHeight;
            painter->setPen(QColor(0xFF9E9E9E));
            painter->drawText(
                QRect(inner.left(), y, inner.width(), lineHeight),
                Qt::AlignLeft | Qt::AlignVCenter,
                metrics.elidedText(QLatin1Char('#') + label, Qt::ElideRight, inner.width()));
        }
    }
    painter->restore();
}

QSize CalendarEntryDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (m_style == Style::DayList)
        return {200, 48};
    const Task *task = TaskListModel::taskOf(index);
    int lines = 1;
    if (task && !TaskListModel::detailName(task->projectDetail()).isEmpty())
        ++lines;
    if (task && !TaskListModel::detailName(task->labelDetail()).isEmpty())
        ++lines;
    return {60, lines * lineHeight + 10};
}

} // namespace pelorin::board
