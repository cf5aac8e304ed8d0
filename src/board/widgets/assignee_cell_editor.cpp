/*
 * Edits the assignees of one task inside a table cell: a wrapping row of chips, a search field and
 * the save and cancel buttons. The pending list lives in TaskCellEditors, not here. A chosen
 * suggestion or a closed chip changes that list, its slotChanged signal comes back, and the chips
 * are rebuilt from it. Saving and cancelling are only signalled; whoever listens carries them out.
 */
#include "assignee_cell_editor.h"

#include "board/widgets/task_list_model.h"
#include "global/utils/app_exception.h"
#include "global/widgets/accessible_roles.h"
#include "global/widgets/chip.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QToolButton>

namespace pelorin::board {

namespace {

constexpr int fieldWidth = 120;
constexpr int gap = 4;

QToolButton *
iconButton(const QString &icon, const QColor &color, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(global::IconFont::icon(icon, color, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(26, 26);
    return button;
}

} // namespace

AssigneeCellEditor::AssigneeCellEditor(TaskCellEditors *editors, QString taskId, QWidget *parent)
    : QFrame(parent)
    , m_editors(editors)
    , m_taskId(std::move(taskId))
{
    setObjectName(QStringLiteral("assigneeEditor"));
    setAccessibleName(QStringLiteral("Assignees"));
    global::AccessibleRoles::markGroup(this);
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // arrange sizes the inner widget itself, so the scroll area must not stretch it.
    m_scroll->setWidgetResizable(false);
    // Created without a parent because setWidget takes ownership.
    m_flow = new QWidget;
    m_scroll->setWidget(m_flow);
    // The wrapping depends on the viewport's width, which changes without this frame's own code
    // being called.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll);

    m_search = new global::TypeAheadField(m_flow);
    m_search->setPlaceholderText(QStringLiteral("Search user"));
    m_search->setAccessibleName(QStringLiteral("Search user"));
    m_search->setFixedWidth(fieldWidth);
    m_search->setAfterChoice(global::TypeAheadField::AfterChoice::Cleared);
    m_search->setSuggestionFunction([this](QString text) { return suggestions(std::move(text)); });
    connect(m_search,
            &global::TypeAheadField::suggestionChosen,
            this,
            [this](const global::Suggestion &suggestion) {
                // The id, name and e-mail in the order suggestions packs them; the size check
                // guards the three reads below.
                const QStringList parts = suggestion.data.toStringList();
                if (m_editors && parts.size() == 3)
                    m_editors->addPendingAssignee(
                        m_taskId, core::User(parts.at(0), parts.at(1), parts.at(2)));
            });
    m_save = iconButton(
        QStringLiteral("check"), QColor(0xFF2E7D32), QStringLiteral("Save Assignees"), m_flow);
    m_cancel = iconButton(QStringLiteral("close"),
                          QColor(global::Theme::Shade::red700),
                          QStringLiteral("Cancel"),
                          m_flow);
    connect(m_save, &QToolButton::clicked, this, &AssigneeCellEditor::saveRequested);
    connect(m_cancel, &QToolButton::clicked, this, &AssigneeCellEditor::cancelRequested);
    if (m_editors) {
        // The signal covers every column's slot, so changes to other columns are ignored.
        connect(
            m_editors, &TaskCellEditors::slotChanged, this, [this](TaskCellEditors::Column column) {
                if (column == TaskCellEditors::Column::Assignee)
                    rebuildChips();
            });
    }
    // Shows the assignees already pending when the editor opens, since no signal announces those.
    rebuildChips();
    // Focus given to the editor goes straight to the search field, so typing can start at once.
    setFocusProxy(m_search);
}

void AssigneeCellEditor::rebuildChips()
{
    qDeleteAll(m_chips);
    m_chips.clear();
    if (!m_editors)
        return;
    for (const core::User &user : m_editors->pendingAssignees(m_taskId)) {
        auto *chip = new global::Chip(TaskListModel::userLabel(user), m_flow);
        chip->setClosable(true);
        chip->setAccessibleName(TaskListModel::userLabel(user));
        // Copied for the closure, which runs long after the loop's user is gone.
        const QString userId = user.id();
        connect(chip, &global::Chip::closeRequested, this, [this, userId] {
            if (m_editors)
                m_editors->removePendingAssignee(m_taskId, userId);
        });
        // A child added to a parent that is already visible stays hidden until it is shown.
        chip->show();
        m_chips.append(chip);
    }
    // Tab order: the chips, the field, save, cancel.
    QWidget *previous = nullptr;
    for (QWidget *widget : m_chips) {
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    // Without chips there is no predecessor, and the order starts at the search field.
    if (previous)
        setTabOrder(previous, m_search);
    setTabOrder(m_search, m_save);
    setTabOrder(m_save, m_cancel);
    arrange();
}

// Lays the widgets out like words in a line and sets the flow's height to match. It runs after
// each rebuild of the chips and each resize of the viewport.
void AssigneeCellEditor::arrange()
{
    const int width = m_scroll->viewport()->width();
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    auto place = [&](QWidget *widget, QSize size) {
        // With a width of 200, two chips of 90 take the first line and leave x at 188; the field
        // of 120 no longer fits and moves down by the line height plus the gap. The test for x > 0
        // keeps a widget wider than the line from leaving an empty line above it.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + gap;
            lineHeight = 0;
        }
        widget->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + gap;
        lineHeight = std::max(lineHeight, size.height());
    };
    // Chips are cut to the viewport's width because there is no horizontal scroll bar to reach the
    // rest.
    for (global::Chip *chip : std::as_const(m_chips))
        place(chip, chip->sizeHint().boundedTo(QSize(width, 100)));
    place(m_search, QSize(fieldWidth, m_search->sizeHint().height()));
    place(m_save, m_save->size());
    place(m_cancel, m_cancel->size());
    // The last line's height is added here, as y only grows on a wrap. If the new height brings in
    // the vertical scroll bar, the narrower viewport sends another resize and the lines are
    // arranged again.
    m_flow->resize(width, y + lineHeight);
}

bool AssigneeCellEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        arrange();
    // The event is passed on, so the viewport still handles its own resize.
    return QFrame::eventFilter(watched, event);
}

// The text is taken by value so that it lives in the coroutine's frame across the wait.
QCoro::Task<QList<global::Suggestion>> AssigneeCellEditor::suggestions(QString text)
{
    QList<global::Suggestion> result;
    if (!m_editors)
        co_return result;
    QList<core::User> users;
    try {
        users = co_await m_editors->searchMembers(text);
    } catch (...) {
        // Whatever the search threw leaves here as one exception type that carries its text.
        throw global::AppException(global::currentExceptionText());
    }
    for (const core::User &user : std::as_const(users)) {
        // The label is shown with the e-mail beside it, and the list holds what the choice handler
        // needs to build the user again; a change to its order or length has to be made in both
        // places.
        result.append({TaskListModel::userLabel(user),
                       user.email(),
                       QStringList{user.id(), user.name(), user.email()}});
    }
    co_return result;
}

} // namespace pelorin::board
