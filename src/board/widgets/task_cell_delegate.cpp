/*
 * Draws the cells of a task table and opens the widget that edits one of them. A cell goes through
 * paintTask, which takes its text from the task, the model or TaskCellEditors and draws it as
 * plain text or chips, or draws the button icons. createEditor opens an editor on the state in
 * TaskCellEditors and passes the user's answer on as signals carrying the task id, so nothing is
 * stored or sent from here. Measuring and painting share one chip font and the same spacings, and
 * the painted buttons share their rectangles with the hit test.
 */
#include "task_cell_delegate.h"

#include "board/widgets/assignee_cell_editor.h"
#include "board/widgets/choice_cell_editor.h"
#include "board/widgets/task_list_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>

namespace pelorin::board {

namespace {

constexpr int chipHeight = 22;
// The room a compact chip takes beside its text.
constexpr int chipPadding = 16;
constexpr int chipGap = 4;
constexpr QRgb groupedChipGrey = 0xFFE0E0E0;
constexpr int padding = 8;
constexpr int actionSize = 28;

// Used for measuring and for painting; with two different fonts the widths assigneeChips reckons
// with would not match the chips drawn.
QFont chipFont()
{
    return global::Theme::font(9, QFont::Medium);
}

int chipWidth(const QString &text)
{
    return QFontMetrics(chipFont()).horizontalAdvance(text) + chipPadding;
}

// text cut after its last whole word that fits width with the ellipsis; within the first word
// only when not even that one fits.
QString elidedAtWord(const QFontMetrics &metrics, const QString &text, int width)
{
    // The uncut text is not tried here, so callers check first that it does not fit. "Fix login
    // page" is tried as "Fix login…", then as "Fix…".
    const QString ellipsis(QChar(0x2026));
    for (qsizetype end = text.lastIndexOf(QLatin1Char(' ')); end > 0;
         end = text.lastIndexOf(QLatin1Char(' '), end - 1)) {
        const QString cut = text.left(end).trimmed() + ellipsis;
        // Leading spaces leave nothing in front of the cut; without this test the result could be
        // a bare ellipsis.
        if (!text.left(end).trimmed().isEmpty() && metrics.horizontalAdvance(cut) <= width)
            return cut;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

// The button's square, centred vertically. In a cell at 0,0 that is 48 high, button 0 covers x 8
// to 35 and button 1 x 42 to 69, both y 10 to 37, so two buttons need 70 pixels from the cell's
// left edge.
QRect actionRect(const QRect &cell, int which)
{
    const int top = cell.top() + (cell.height() - actionSize) / 2;
    return {cell.left() + padding + which * (actionSize + 6), top, actionSize, actionSize};
}

} // namespace

TaskCellDelegate::TaskCellDelegate(TaskCellEditors *editors, QObject *parent)
    : TaskItemDelegate(parent)
    , m_editors(editors)
{}

std::optional<TaskCellEditors::Column> TaskCellDelegate::editorColumn(int column)
{
    switch (column) {
    case TaskListModel::Project:
        return TaskCellEditors::Column::Project;
    case TaskListModel::Sprint:
        return TaskCellEditors::Column::Sprint;
    case TaskListModel::Label:
        return TaskCellEditors::Column::Label;
    case TaskListModel::Status:
        return TaskCellEditors::Column::Status;
    case TaskListModel::Assignee:
        return TaskCellEditors::Column::Assignee;
    default:
        return std::nullopt;
    }
}

// Tests the rectangles paintTask draws the icons in; a point in the 6 pixel gap between the
// buttons gives -1.
int TaskCellDelegate::actionAt(const QRect &cell, const QPoint &point)
{
    for (int which = 0; which < 2; ++which) {
        if (actionRect(cell, which).contains(point))
            return which;
    }
    return -1;
}

int TaskCellDelegate::paintChip(QPainter *painter,
                                const QRect &rect,
                                const QString &text,
                                const QColor &fill,
                                const std::optional<QColor> &ink)
{
    const QFont font = chipFont();
    const QFontMetrics metrics(font);
    // In a rect 100 wide the text gets 84 pixels. A rect narrower than the padding leaves 0, and
    // the chip is then still 16 wide.
    const int available = std::max(0, rect.width() - chipPadding);
    const int advance = metrics.horizontalAdvance(text);
    // Elided only when it does not fit: eliding to its own width may cut it by rounding.
    const QString shown = advance <= available ? text : elidedAtWord(metrics, text, available);
    // The clamp keeps the chip inside the rect even when the shortened text, such as a lone
    // ellipsis, is wider than the room.
    const int textWidth = std::min(metrics.horizontalAdvance(shown), available);
    const int width = textWidth + chipPadding;
    const QRectF chip(rect.left(), rect.center().y() - chipHeight / 2.0 + 0.5, width, chipHeight);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(chip, chipHeight / 2.0, chipHeight / 2.0);
    painter->setPen(ink.value_or(global::Theme::inkOn(fill)));
    painter->setFont(font);
    // The text box is inset by 6 on each side, not by half of the padding, which leaves it 4
    // pixels wider than the measured text, so rounding does not clip a glyph.
    painter->drawText(chip.adjusted(6, 0, -6, 0), Qt::AlignCenter, shown);
    painter->restore();
    return width;
}

// Fills the cell greedily. With names 60, 50 and 70 wide, a counter 30 wide and a cell of 150, the
// first needs 60+34 and the second 64+50+34=148, so both fit; the third needs 118+70=188, so "+1"
// ends the row at 148.
QStringList TaskCellDelegate::assigneeChips(const QStringList &names, int width)
{
    QStringList chips;
    int x = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qsizetype after = names.size() - i - 1;
        // Room is kept for the count of the names after this one.
        const int counter =
            after > 0 ? chipGap + chipWidth(QLatin1Char('+') + QString::number(after)) : 0;
        if (x + chipWidth(names.at(i)) + counter <= width) {
            chips.append(names.at(i));
            x += chipWidth(names.at(i)) + chipGap;
            continue;
        }
        // The first name is shown even when it is too wide, cut to what the counter and the
        // padding leave, so the row names someone whenever there is a name.
        if (i == 0) {
            const QFontMetrics metrics(chipFont());
            chips.append(
                elidedAtWord(metrics, names.at(i), std::max(0, width - counter - chipPadding)));
            if (after > 0)
                chips.append(QLatin1Char('+') + QString::number(after));
        } else {
            // This name counts as hidden too. The room for this very number was kept when the name
            // before it was accepted.
            chips.append(QLatin1Char('+') + QString::number(names.size() - i));
        }
        break;
    }
    return chips;
}

void TaskCellDelegate::paintTask(QPainter *painter,
                                 const QStyleOptionViewItem &option,
                                 const QModelIndex &index,
                                 const Task &task) const
{
    const auto &colors = global::Theme::colors();
    paintTaskBackground(painter, option);
    const QRect inner = option.rect.adjusted(padding, 0, -padding, 0);
    auto drawText = [&](const QString &text, const QColor &color) {
        drawElidedText(painter, inner, text, option.font, color);
    };
    switch (index.column()) {
    case TaskListModel::Title:
        drawText(task.title(), colors.primary);
        break;
    case TaskListModel::Project:
    case TaskListModel::Sprint:
    case TaskListModel::Label:
    case TaskListModel::Status: {
        // editorColumn has a value for each of these four cases, which the dereference relies on;
        // a column added to this group must be added there too.
        const auto face = TaskCellEditors::displayFace(*editorColumn(index.column()), task);
        if (face.isChip)
            paintChip(painter, inner, face.text, face.color);
        else
            drawText(face.text, colors.onSurface);
        break;
    }
    case TaskListModel::DueDate:
        drawText(index.data().toString(), colors.onSurface);
        break;
    case TaskListModel::Assignee: {
        const auto &users = task.assigneesDetail();
        if (!users || users->isEmpty()) {
            drawText(QStringLiteral("Unassigned"), colors.onSurfaceVariant);
            break;
        }
        QStringList names;
        for (const core::User &user : *users)
            names.append(TaskListModel::userLabel(user));
        int x = inner.left();
        for (const QString &chip : assigneeChips(names, inner.width())) {
            // Each chip gets the rest of the cell as its rect. QRect::right() is left + width - 1,
            // hence the + 1. The returned width and the gap give the next start, the same sum
            // assigneeChips used.
            x += paintChip(painter,
                           QRect(x, inner.top(), inner.right() + 1 - x, inner.height()),
                           chip,
                           m_grouped ? QColor(groupedChipGrey) : colors.secondaryContainer,
                           m_grouped ? colors.onSurface : colors.onSecondaryContainer)
                 + chipGap;
        }
        break;
    }
    case TaskListModel::Actions:
        // Insetting the 28 pixel button by 5 on each side leaves 18, the size asked of the icon,
        // so the pixmap is not scaled.
        painter->drawPixmap(actionRect(option.rect, 0).adjusted(5, 5, -5, -5),
                            global::IconFont::pixmap(QStringLiteral("pencil"),
                                                     QColor(global::Theme::Shade::blue600),
                                                     18));
        painter->drawPixmap(actionRect(option.rect, 1).adjusted(5, 5, -5, -5),
                            global::IconFont::pixmap(QStringLiteral("delete"),
                                                     QColor(global::Theme::Shade::red600),
                                                     18));
        break;
    default:
        break;
    }
}

// A fixed size: neither the text nor the number of assignees makes a row higher, which is why the
// contents are cut to fit.
QSize TaskCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option);
    Q_UNUSED(index);
    return {120, 48};
}

QWidget *TaskCellDelegate::createEditor(QWidget *parent,
                                        const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    const Task *task = TaskListModel::taskOf(index);
    const auto column = editorColumn(index.column());
    // Returning no widget leaves the cell closed. This covers the columns without an editor, an
    // index without a task, and a TaskCellEditors that has been destroyed, which the QPointer
    // shows as null.
    if (!task || !column || !m_editors)
        return nullptr;
    // The handlers below keep a copy of the id and not the task pointer, so they do not depend on
    // the model's task living as long as the editor.
    const QString taskId = task->id();
    if (*column == TaskCellEditors::Column::Assignee) {
        auto *editor = new AssigneeCellEditor(m_editors, taskId, parent);
        connect(editor, &AssigneeCellEditor::saveRequested, this, [this, taskId] {
            emit assigneesSaved(taskId);
        });
        connect(editor, &AssigneeCellEditor::cancelRequested, this, [this, taskId] {
            emit assigneesCancelled(taskId);
        });
        return editor;
    }
    auto *editor = new ChoiceCellEditor(
        m_editors->editFace(*column, m_editors->pendingChoice(*column, taskId)),
        m_editors->entries(*column),
        parent);
    editor->setCaption(TaskListModel::headings.value(index.column()));
    if (m_grouped)
        editor->setEntryHeight(48);
    const TaskCellEditors::Column which = *column;
    connect(
        editor, &ChoiceCellEditor::chosen, this, [this, which, taskId](std::optional<QString> id) {
            emit choiceMade(which, taskId, id);
        });
    // With the editor as context, the connection ends when either object is destroyed, so the
    // plain pointers captured here are valid whenever the handler runs.
    connect(m_editors,
            &TaskCellEditors::entriesChanged,
            editor,
            [editors = m_editors.data(), editor, which, taskId](TaskCellEditors::Column changed) {
                // The signal is shared by all columns. The pending choice is read again at this
                // point, so a list that arrives late can give it its name.
                if (changed == which)
                    editor->setEntries(
                        editors->editFace(which, editors->pendingChoice(which, taskId)),
                        editors->entries(which));
            });
    return editor;
}

void TaskCellDelegate::updateEditorGeometry(QWidget *editor,
                                            const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

// Works on a copy of the header's font, so family and size stay. Fixed sections cannot be dragged
// by the user; their widths change through code alone.
void TaskCellDelegate::setUpHeader(QHeaderView *header, int height)
{
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(0, Qt::AscendingOrder);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(height);
}

} // namespace pelorin::board
