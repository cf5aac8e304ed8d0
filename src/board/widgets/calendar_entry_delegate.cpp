/*
 * Draws a task as a small filled box in one of two styles chosen at construction. A cell entry has
 * a title line and, when the task has them, a project line and a label line; a day list entry has
 * the title alone. sizeHint, paintTask and shownText each decide separately which of these lines
 * exist, so a change to the conditions in one has to be made in the others too.
 */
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
    : TaskItemDelegate(parent)
    , m_style(style)
{}

QColor CalendarEntryDelegate::entryColor(const Task &task)
{
    QColor color = boardColor(TaskListModel::detailColor(task.statusDetail()), QColor(0xFF64B5F6));
    // Replaces whatever alpha the colour had, so entries are equally faint whether the status
    // colour was read or the default stepped in.
    color.setAlphaF(0.15f);
    return color;
}

QString CalendarEntryDelegate::shownText(const Task &task) const
{
    // Lists the same texts that paintTask draws for the style, before any of them is elided.
    QStringList texts{task.title()};
    if (m_style == Style::Cell) {
        if (const QString project = TaskListModel::detailName(task.projectDetail());
            !project.isEmpty())
            texts.append(project);
        if (const QString label = TaskListModel::detailName(task.labelDetail()); !label.isEmpty())
            texts.append(QLatin1Char('#') + label);
    }
    return texts.join(QStringLiteral(", "));
}

void CalendarEntryDelegate::paintTask(QPainter *painter,
                                      const QStyleOptionViewItem &option,
                                      const QModelIndex &,
                                      const Task &task) const
{
    const auto &colors = global::Theme::colors();
    painter->setRenderHint(QPainter::Antialiasing);
    // The box is 2 pixels inside the entry, which leaves 4 between stacked entries and room for
    // the focus outline.
    const QRectF box = QRectF(option.rect).adjusted(2, 2, -2, -2);
    painter->setPen(option.state & QStyle::State_HasFocus ? QPen(colors.primary, 2) : Qt::NoPen);
    painter->setBrush(m_style == Style::DayList ? QColor(0xFFE8F5E9) : entryColor(task));
    painter->drawRoundedRect(box, 4, 4);
    // Together with the box's margin this takes 5 pixels off the top and bottom, the 10 that
    // sizeHint adds.
    const QRect inner = box.toRect().adjusted(6, 3, -6, -3);
    int y = inner.top();
    // In the day list the title gets the full inner height, 38 of the 48 pixels; in a cell it gets
    // one line so that others can follow.
    const int titleHeight = m_style == Style::DayList ? inner.height() : lineHeight;
    drawElidedText(painter,
                   QRect(inner.left(), y, inner.width(), titleHeight),
                   task.title(),
                   global::Theme::font(m_style == Style::DayList ? 10.5 : 8.5, QFont::Bold),
                   colors.onSurface);
    if (m_style == Style::Cell) {
        const QFont small = global::Theme::font(8);
        const QString project = TaskListModel::detailName(task.projectDetail());
        // y moves on only for a line that is drawn, so without a project the label takes the
        // second line.
        if (!project.isEmpty()) {
            y += lineHeight;
            drawElidedText(painter,
                           QRect(inner.left(), y, inner.width(), lineHeight),
                           project,
                           small,
                           QColor(global::Theme::Shade::grey600));
        }
        const QString label = TaskListModel::detailName(task.labelDetail());
        if (!label.isEmpty()) {
            y += lineHeight;
            drawElidedText(painter,
                           QRect(inner.left(), y, inner.width(), lineHeight),
                           QLatin1Char('#') + label,
                           small,
                           QColor(global::Theme::Shade::grey500));
        }
    }
}

QSize CalendarEntryDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (m_style == Style::DayList)
        return {200, 48};
    const Task *task = TaskListModel::taskOf(index);
    // The title line is counted even when the index yields no task, so an entry has a height of at
    // least 25.
    int lines = 1;
    if (task && !TaskListModel::detailName(task->projectDetail()).isEmpty())
        ++lines;
    if (task && !TaskListModel::detailName(task->labelDetail()).isEmpty())
        ++lines;
    // One line gives 25, two give 40 and three give 55.
    return {60, lines * lineHeight + 10};
}

} // namespace pelorin::board
