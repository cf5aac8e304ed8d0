/*
 * Shows one dialog both for creating a task and for editing one; the optional task given to the
 * constructor decides which. The constructor copies the task's values into members, builds the
 * fields on them and only then registers the watches whose callbacks fill the choice boxes and
 * chips. The user's choices go back into the same members, so a list that reloads restores the
 * current selection rather than the task's first one. Submitting checks status and board, then
 * hands one write to the save step. Coroutines that touch the form after waiting first test that
 * it still exists and is open.
 */
#include "task_form.h"

#include "board/models/board_color.h"
#include "board/services/board_providers.h"
#include "board/widgets/chip_flow.h"
#include "board/widgets/entity_comments.h"
#include "board/widgets/form_field.h"
#include "board/widgets/loading_slot.h"
#include "board/widgets/member_picker.h"
#include "board/widgets/task_deletion.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/widgets/chip.h"
#include "global/widgets/date_picker_dialog.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/rich_text_box.h"
#include "global/widgets/theme.h"
#include "platform/boxes/box.h"
#include "platform/date_format/date_format.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace pelorin::board {

namespace {

const QColor missingColor = QColor::fromRgb(0x99, 0x99, 0x99);
// The editing indicator's red (shade 700).
const QColor editingRed = QColor(global::Theme::Shade::red700);

QString idText(const QJsonObject &object)
{
    return platform::textOfValue(object.value(QLatin1String("id")));
}

QColor colorOfObject(const QJsonObject &object)
{
    const QJsonValue color = object.value(QLatin1String("color"));
    return boardColor(color.isString() ? color.toString() : QStringLiteral("#999999"),
                      missingColor);
}

QIcon dotIcon(const QColor &color)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, 18, 18));
    return QIcon(pixmap);
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = global::makeLabel(text, parent);
    label->setFont(global::Theme::font(12, QFont::Medium));
    return label;
}

// Sets the checked state as well as the colours, so a click on a chip that is already selected
// cannot leave it unchecked. A selected chip gets its colour at 0.2 alpha together with the full
// colour; an unselected one gets two invalid colours in place of a tint.
void colourChip(global::Chip *chip, const QColor &color, bool selected)
{
    chip->setChecked(selected);
    if (selected)
        chip->setColors(global::Theme::withAlpha(color, 0.2), color);
    else
        chip->setColors(QColor(), QColor());
}

QString dayText(QDate date)
{
    return platform::DateFormat::format(date, QStringLiteral("MMM dd, yyyy"));
}

} // namespace

// The names are both the chip texts and the values sent as the task's priority. showPriorities
// pairs this table with the chips by position, so the order here is the order of the chips.
const QList<QPair<QString, QRgb>> &TaskForm::priorities()
{
    static const QList<QPair<QString, QRgb>> table{
        {QStringLiteral("Critical"), 0xFFF44336},
        {QStringLiteral("High"), 0xFF81170F},
        {QStringLiteral("Medium"), 0xFFFF9800},
        {QStringLiteral("Low"), 0xFF4CAF50},
    };
    return table;
}

// The base class is initialised before m_task, so the title is read from task before std::move
// takes its contents. In the body only m_task may be used, not the moved-from parameter.
TaskForm::TaskForm(QWidget *origin,
                   platform::ProviderContainer &container,
                   std::optional<Task> task)
    : BoardDialog(
        origin, task ? task->title() : QStringLiteral("Create New Task"), Sizing{0, 0.9, true})
    , m_container(container)
    , m_task(std::move(task))
{
    setObjectName(QStringLiteral("TaskForm"));
    setTintedHeader();
    if (isEdit() && m_task->title().isEmpty())
        setAccessibleName(QStringLiteral("Edit Task"));
    // The stored user id is for showEditors, which leaves that user out of the list of editors.
    // With none stored the id is empty, and nobody is left out on its account.
    const QJsonValue storedUser =
        global::settingsBox(container).value(global::SettingsKeys::userId);
    m_userId = storedUser.isUndefined() || storedUser.isNull() ? QString()
                                                               : platform::textOfValue(storedUser);
    m_taskId = isEdit() ? m_task->id() : QStringLiteral("new");
    QList<core::User> assignees;
    if (isEdit()) {
        const Task &edited = *m_task;
        if (!edited.project().trimmed().isEmpty())
            m_projectId = edited.project();
        if (edited.sprint() && !edited.sprint()->trimmed().isEmpty())
            m_sprintId = edited.sprint();
        m_labelId = edited.label();
        m_labelRecord = edited.labelDetail();
        m_statusRecord = edited.statusDetail();
        m_priority = edited.priority().value_or(QStringLiteral("Medium"));
        // Only the day is kept. A time of day on the task is dropped, and saving sends midnight.
        if (edited.dueDate())
            m_dueDate = edited.dueDate()->date();
        // Every assignee gets a chip, so that adding or removing one drops no unseen assignee.
        const QList<core::User> details = edited.assigneesDetail().value_or(QList<core::User>());
        // With ids u1 and u2 and a named detail for u1 alone, u1 gets its named chip. For u2 a
        // user is built from the id and the id goes into m_unnamed, so that nameAssignees can
        // replace it once the members are loaded. A detail without a name to show is treated like
        // a missing one.
        for (const QString &id : edited.assignees().value_or(QStringList())) {
            const auto detail =
                std::find_if(details.begin(), details.end(), [&](const core::User &user) {
                    return user.id() == id;
                });
            if (detail != details.end() && !MemberPicker::shownName(*detail).isEmpty()) {
                assignees.append(*detail);
            } else {
                assignees.append(core::User(id, id, QString()));
                m_unnamed.insert(id);
            }
        }
    }

    QVBoxLayout *body = bodyLayout();
    body->addWidget(buildTitleField());
    m_description = new global::RichTextBox(
        QStringLiteral("Description"), QStringLiteral("note-text"), 400, this);
    if (isEdit() && !m_task->description().isEmpty())
        m_description->load(m_task->description());
    body->addWidget(m_description);

    // The call sets m_projectBox and m_projectSlot through references, so the slot can be added to
    // the layout only after it.
    buildChoiceField(QStringLiteral("Project"),
                     QStringLiteral("Clear Project"),
                     m_projectBox,
                     m_projectSlot,
                     m_projectId);
    body->addWidget(m_projectSlot);
    buildChoiceField(QStringLiteral("Sprint"),
                     QStringLiteral("Clear Sprint"),
                     m_sprintBox,
                     m_sprintSlot,
                     m_sprintId);
    body->addWidget(m_sprintSlot);

    platform::ProviderContainer *scope = &container;
    m_assignees = new MemberPicker(
        [scope](QString text) {
            return scope->read(boardServiceProvider)->getBoardMembersUsers(text, scope);
        },
        this);
    m_assignees->setUsers(assignees);
    body->addWidget(new FormField(QStringLiteral("Assign Members"), m_assignees, this));

    buildChoiceField(
        QStringLiteral("Label"), QStringLiteral("Clear Label"), m_labelBox, m_labelSlot, m_labelId);
    body->addWidget(m_labelSlot);
    body->addWidget(buildStatusSelector());
    body->addWidget(buildDatePicker());
    body->addWidget(buildPrioritySelector());
    if (isEdit()) {
        m_comments = new EntityComments(container, std::nullopt, m_task->id(), this);
        body->addWidget(m_comments);
    }
    buildActionButtons();

    container.watch(getAllProjectsProvider, this, [this](const auto &) { showProjects(); });
    container.watch(getAllSprintsProvider, this, [this](const auto &) { showSprints(); });
    container.watch(getAllLabelsProvider, this, [this](const auto &) { showLabels(); });
    container.watch(getAllStatusesProvider, this, [this](const auto &) { showStatuses(); });
    container.watch(editingFieldsProvider, this, [this](const auto &) { showEditors(); });

    if (isEdit())
        loadMembers();
    // Keeps the board's feed open while the form is, as the table view does.
    if (const std::optional<QString> boardId = container.read(selectedBoardIdProvider))
        m_feed = container.listen(
            boardSocketProvider(*boardId), this, [](const auto &, const auto &) {});
}

QWidget *TaskForm::buildTitleField()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_title = new QLineEdit(column);
    m_title->setAccessibleName(QStringLiteral("Task Title"));
    if (isEdit())
        m_title->setText(m_task->title());
    m_editingMark =
        m_title->addAction(global::IconFont::icon(QStringLiteral("pencil"), editingRed, 20),
                           QLineEdit::TrailingPosition);
    m_editingMark->setVisible(false);
    layout->addWidget(new FormField(QStringLiteral("Task Title"), m_title, column));
    m_editing = global::makeLabel(QString(), column, true);
    m_editing->setFont(global::Theme::font(9));
    global::setTextColor(m_editing, editingRed);
    m_editing->hide();
    layout->addWidget(m_editing);
    return column;
}

// Builds the row shared by project, sprint and label: a combo box and a clear button inside a
// loading slot. The box and the slot are handed back through the reference parameters, and the
// returned widget is that same slot. Captions must take a plain s in the plural, as "Label" gives
// "Select label" and "Loading labels".
QWidget *TaskForm::buildChoiceField(const QString &caption,
                                    const QString &clearTip,
                                    QComboBox *&box,
                                    LoadingSlot *&slot,
                                    std::optional<QString> &id)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    box = new QComboBox(row);
    box->setAccessibleName(caption);
    box->setPlaceholderText(QStringLiteral("Select ") + caption.toLower());
    layout->addWidget(box, 1);
    auto *clear = new QToolButton(row);
    clear->setObjectName(clearTip);
    clear->setAccessibleName(clearTip);
    clear->setToolTip(clearTip);
    clear->setAutoRaise(true);
    clear->setIcon(global::IconFont::icon(QStringLiteral("close"), {}, 18));
    clear->setCursor(Qt::PointingHandCursor);
    clear->setVisible(id.has_value());
    layout->addWidget(clear);
    slot = new LoadingSlot(new FormField(caption, row),
                           QStringLiteral("Loading ") + caption.toLower() + QLatin1Char('s'),
                           this);
    QComboBox *combo = box;
    // Points at the member itself, not at a copy, so the handlers change what submitForm later
    // sends. Both handlers are tied to the form that owns the member and end with it.
    std::optional<QString> *held = &id;
    // activated is emitted for a choice by the user and not for setCurrentIndex, so refilling the
    // box in fillBox cannot overwrite the held id.
    connect(combo, &QComboBox::activated, this, [this, combo, held, clear](int index) {
        *held = combo->itemData(index).toString();
        // labelId() prefers the record to the id, so the old record has to go when another label
        // is chosen. If the list has no value now, the record stays empty and the chosen id is
        // used alone.
        if (combo == m_labelBox) {
            m_labelRecord.reset();
            const auto labels = m_container.read(getAllLabelsProvider);
            if (labels.hasValue()) {
                for (const QJsonObject &label : labels.value()) {
                    if (idText(label) == **held)
                        m_labelRecord = label;
                }
            }
        }
        clear->show();
    });
    connect(clear, &QToolButton::clicked, this, [this, combo, held, clear] {
        held->reset();
        // Both the id and the record are dropped; with only the id gone, labelId() would still
        // return the cleared label.
        if (combo == m_labelBox)
            m_labelRecord.reset();
        combo->setCurrentIndex(-1);
        clear->hide();
        // The clear button is hidden by now and cannot keep the focus, so the box takes it and
        // keyboard users stay in the same row.
        combo->setFocus();
    });
    return slot;
}

namespace {

/// Fills box with items and selects id; an id the list lacks shows as fallback.
void fillBox(QComboBox *box,
             const QList<QPair<QString, QString>> &items,
             const std::optional<QString> &id,
             const QString &fallback,
             const QList<QIcon> &icons = {})
{
    box->clear();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i < icons.size())
            box->addItem(icons[i], items[i].first, items[i].second);
        else
            box->addItem(items[i].first, items[i].second);
    }
    // Adding to an empty box can select the first item, so the empty choice must be set
    // explicitly; the box then shows its placeholder.
    if (!id) {
        box->setCurrentIndex(-1);
        return;
    }
    int index = box->findData(*id);
    // With items p1 and p2 and a held p9, a third item is added at index 2, named by the fallback
    // or, if that is empty, by p9 itself. So a choice that is gone from the list stays visible and
    // is not swapped for another.
    if (index < 0) {
        box->addItem(fallback.isEmpty() ? *id : fallback, *id);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

QString detailName(const std::optional<QJsonObject> &detail)
{
    return detail ? detail->value(QLatin1String("name")).toString() : QString();
}

} // namespace

// Runs again when the list changes. A false from showUnlessData ends it before value() is read;
// otherwise the box is refilled around m_projectId, which may hold a newer choice than the task.
void TaskForm::showProjects()
{
    const auto projects = m_container.read(getAllProjectsProvider);
    if (!m_projectSlot->showUnlessData(projects, QStringLiteral("Error loading projects: ")))
        return;
    QList<QPair<QString, QString>> items;
    for (const Project &project : projects.value())
        items.append(
            {project.name().isEmpty() ? QStringLiteral("Unnamed") : project.name(), project.id()});
    fillBox(m_projectBox,
            items,
            m_projectId,
            isEdit() ? detailName(m_task->projectDetail()) : QString());
    m_projectSlot->showContent();
}

void TaskForm::showSprints()
{
    const auto sprints = m_container.read(getAllSprintsProvider);
    if (!m_sprintSlot->showUnlessData(sprints, QStringLiteral("Error loading sprints: ")))
        return;
    QList<QPair<QString, QString>> items;
    for (const Sprint &sprint : sprints.value()) {
        // A date the sprint does not carry reads empty, not as the day it was read.
        const QString start =
            sprint.hasStartDate() ? sprint.startDate().date().toString(Qt::ISODate) : QString();
        const QString end =
            sprint.hasEndDate() ? sprint.endDate().date().toString(Qt::ISODate) : QString();
        // A sprint without dates reads "Sprint 4 ( - )"; the brackets stay either way.
        items.append({sprint.name() + QStringLiteral(" (") + start + QStringLiteral(" - ") + end
                          + QLatin1Char(')'),
                      sprint.id()});
    }
    fillBox(
        m_sprintBox, items, m_sprintId, isEdit() ? detailName(m_task->sprintDetail()) : QString());
    m_sprintSlot->showContent();
}

// Besides filling the box, this completes m_labelRecord. An existing record is left alone, so it
// still supplies the name of a label that the list lacks.
void TaskForm::showLabels()
{
    const auto labels = m_container.read(getAllLabelsProvider);
    if (!m_labelSlot->showUnlessData(labels, QStringLiteral("Failed to load labels: ")))
        return;
    QList<QPair<QString, QString>> items;
    QList<QIcon> icons;
    for (const QJsonObject &label : labels.value()) {
        items.append({label.value(QLatin1String("name")).toString(), idText(label)});
        icons.append(dotIcon(colorOfObject(label)));
        // A task that carries the label's id alone finds its record here.
        if (!m_labelRecord && m_labelId && idText(label) == *m_labelId)
            m_labelRecord = label;
    }
    fillBox(m_labelBox, items, m_labelId, detailName(m_labelRecord), icons);
    m_labelSlot->showContent();
}

QWidget *TaskForm::buildStatusSelector()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(heading(QStringLiteral("Task Status *"), content));
    m_statusChips = new ChipFlow(8, content);
    m_statusChips->setAccessibleName(QStringLiteral("Task Status"));
    column->addWidget(m_statusChips);
    m_statusHint = global::makeLabel(QStringLiteral("Please select a task status"), content);
    m_statusHint->setFont(global::Theme::font(9));
    global::setTextColor(m_statusHint, global::Theme::colors().error);
    // Relies on the constructor having copied the task's status first: with one the hint starts
    // hidden, and without one it asks for a choice from the start.
    m_statusHint->setVisible(!m_statusRecord);
    column->addWidget(m_statusHint);
    m_statusSlot = new LoadingSlot(content, QStringLiteral("Loading statuses"), this);
    return m_statusSlot;
}

// Rebuilds the chips from the list and marks the held status by id rather than by comparing whole
// records, as a reloaded record may differ in name or colour. A held status that the list lacks
// stays in m_statusRecord with no chip checked.
void TaskForm::showStatuses()
{
    const auto statuses = m_container.read(getAllStatusesProvider);
    if (!m_statusSlot->showUnlessData(statuses, QStringLiteral("Failed to load statuses: ")))
        return;
    m_statusChips->clear();
    for (const QJsonObject &status : statuses.value()) {
        if (status.value(QLatin1String("type")).toString() != QLatin1String("task"))
            continue;
        auto *chip = new global::Chip(status.value(QLatin1String("name")).toString());
        chip->setCheckable(true);
        chip->setAccessibleName(chip->text());
        const QColor color = colorOfObject(status);
        colourChip(chip, color, m_statusRecord && idText(*m_statusRecord) == idText(status));
        connect(chip, &global::Chip::clicked, this, [this, status] {
            m_statusRecord = status;
            m_statusHint->hide();
            // Recolours every chip, not just the clicked one, so that the previous choice loses
            // its mark. Each chip's id and colour are read from the properties set on it below,
            // because the handler holds only its own status.
            for (QWidget *item : m_statusChips->chips()) {
                auto *other = static_cast<global::Chip *>(item);
                colourChip(other,
                           other->property("statusColor").value<QColor>(),
                           other->property("statusId").toString() == idText(status));
            }
        });
        chip->setProperty("statusColor", color);
        chip->setProperty("statusId", idText(status));
        m_statusChips->addChip(chip);
    }
    m_statusSlot->showContent();
}

QWidget *TaskForm::buildDatePicker()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_dueField = new QLineEdit(row);
    m_dueField->setReadOnly(true);
    m_dueField->setAccessibleName(QStringLiteral("Due Date"));
    m_dueField->setPlaceholderText(QStringLiteral("No due date"));
    m_dueField
        ->addAction(global::IconFont::icon(QStringLiteral("calendar"), {}, 20),
                    QLineEdit::LeadingPosition)
        ->setText(QStringLiteral("Due Date"));
    m_dueField->setCursor(Qt::PointingHandCursor);
    m_dueField->installEventFilter(this);
    layout->addWidget(m_dueField, 1);
    m_clearDue = new QToolButton(row);
    m_clearDue->setAccessibleName(QStringLiteral("Clear Date"));
    m_clearDue->setToolTip(QStringLiteral("Clear Date"));
    m_clearDue->setAutoRaise(true);
    m_clearDue->setIcon(global::IconFont::icon(QStringLiteral("close"), {}, 18));
    connect(m_clearDue, &QToolButton::clicked, this, [this] { setDueDate(std::nullopt); });
    layout->addWidget(m_clearDue);
    auto *calendar = new QToolButton(row);
    calendar->setAccessibleName(QStringLiteral("Pick Due Date"));
    calendar->setToolTip(QStringLiteral("Pick Due Date"));
    calendar->setAutoRaise(true);
    calendar->setIcon(global::IconFont::icon(QStringLiteral("calendar-blank"), {}, 20));
    connect(calendar, &QToolButton::clicked, this, [this] { pickDueDate(); });
    layout->addWidget(calendar);
    setDueDate(m_dueDate);
    return new FormField(QStringLiteral("Due Date"), row, this);
}

// Later changes of the date go through here, which keeps the text and the clear button in
// agreement with m_dueDate.
void TaskForm::setDueDate(std::optional<QDate> date)
{
    m_dueDate = date;
    m_dueField->setText(date ? dayText(*date) : QString());
    m_clearDue->setVisible(date.has_value());
}

// Lets the read-only field act as a button. Returning true keeps the event from the line edit once
// the picker is asked for. The mouse acts on release, the keys on press; other events, and those
// of other widgets, go on to BoardDialog.
bool TaskForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dueField
        && (event->type() == QEvent::MouseButtonRelease
            || (event->type() == QEvent::KeyPress
                && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
                    || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)))) {
        pickDueDate();
        return true;
    }
    return BoardDialog::eventFilter(watched, event);
}

// The form can be destroyed while the picker is open, so after the wait only self is used, and
// only if it is set and the form is still open. A picker that returns no date changes nothing;
// removing the date is left to the clear button.
QCoro::Task<> TaskForm::pickDueDate()
{
    QPointer<TaskForm> self(this);
    try {
        const QDate today = QDate::currentDate();
        const std::optional<QDate> picked =
            co_await global::DatePickerDialog::pick(this,
                                                    m_dueDate.value_or(today),
                                                    QDate(today.year() - 10, 1, 1),
                                                    QDate(today.year() + 10, 1, 1));
        if (picked && self && self->isOpen())
            self->setDueDate(picked);
    } catch (...) {
        // The picker reports nothing; a failure to open it leaves the date as it was.
    }
}

QWidget *TaskForm::buildPrioritySelector()
{
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(heading(QStringLiteral("Priority"), content));
    m_priorityChips = new ChipFlow(8, content);
    m_priorityChips->setAccessibleName(QStringLiteral("Priority"));
    for (const auto &priority : priorities()) {
        auto *chip = new global::Chip(priority.first);
        chip->setAccessibleName(priority.first);
        chip->setCheckable(true);
        chip->setFont(global::Theme::font(10, QFont::Bold));
        const QString name = priority.first;
        connect(chip, &global::Chip::clicked, this, [this, name] {
            m_priority = name;
            showPriorities();
        });
        m_priorityChips->addChip(chip);
    }
    column->addWidget(m_priorityChips);
    showPriorities();
    return content;
}

// Compares each table name with m_priority: for "High" the chip at index 1 gets its colour and the
// check icon, and the other three lose theirs. A priority outside the table leaves no chip marked,
// yet m_priority keeps it and it is saved.
void TaskForm::showPriorities()
{
    const QList<QWidget *> chips = m_priorityChips->chips();
    for (qsizetype i = 0; i < chips.size(); ++i) {
        auto *chip = static_cast<global::Chip *>(chips[i]);
        const bool selected = priorities()[i].first == m_priority;
        colourChip(chip, QColor::fromRgba(priorities()[i].second), selected);
        chip->setIconName(selected ? QStringLiteral("check") : QString());
    }
}

void TaskForm::buildActionButtons()
{
    if (isEdit()) {
        m_delete = new QPushButton(this);
        m_delete->setAccessibleName(QStringLiteral("Delete Task"));
        m_delete->setToolTip(QStringLiteral("Delete Task"));
        m_delete->setIcon(
            global::IconFont::icon(QStringLiteral("delete"), global::Theme::colors().error, 22));
        m_delete->setIconSize(QSize(22, 22));
        global::Theme::setButtonVariant(m_delete, global::Theme::ButtonVariant::Text);
        connect(m_delete, &QPushButton::clicked, this, [this] { deleteTask(); });
        bottomBar()->insertWidget(0, m_delete);
    }
    m_submit =
        addSubmitButtons(isEdit() ? QStringLiteral("Update Task") : QStringLiteral("Create Task"),
                         [this] { submitForm(); });
}

// Looks up the user ids under a key made of task id and field: task 42 uses "42:title", a task not
// yet created "new:title". With u1 as the own id, u1 and u2 there give "u2 is editing". Sorting
// keeps the text the same whatever order the ids come in.
void TaskForm::showEditors()
{
    const auto editing = m_container.read(editingFieldsProvider);
    QStringList others;
    for (const QString &id : editing.value(m_taskId + QStringLiteral(":title"))) {
        if (id != m_userId)
            others.append(id);
    }
    others.sort();
    m_editingMark->setVisible(!others.isEmpty());
    m_editing->setText(others.join(QStringLiteral(", ")) + QStringLiteral(" is editing"));
    m_editing->setVisible(!others.isEmpty());
}

// Fetches the members only to name the chips whose ids are in m_unnamed. The container is held by
// a local pointer and the form by a QPointer, since the form may be gone when the answer arrives.
QCoro::Task<> TaskForm::loadMembers()
{
    QPointer<TaskForm> self(this);
    platform::ProviderContainer *scope = &m_container;
    try {
        const QList<QJsonObject> members =
            co_await scope->read(boardServiceProvider)->getBoardMembersUsers(QString(), scope);
        if (self && self->isOpen())
            self->nameAssignees(members);
    } catch (...) {
        // Without the members the chips keep the names they have; the ids are sent unchanged.
    }
}

// Starts from the picker's present users, so assignees added or removed while the members were
// loading stay as the user left them. Only chips made from a bare id are replaced: if m_unnamed
// holds u2, the member u2 takes that user's place in the list and leaves the set.
void TaskForm::nameAssignees(const QList<QJsonObject> &members)
{
    if (m_unnamed.isEmpty())
        return;
    QList<core::User> users = m_assignees->users();
    for (const QJsonObject &member : members) {
        const core::User user = core::User::fromJson(member);
        if (!m_unnamed.contains(user.id()))
            continue;
        for (core::User &shown : users) {
            if (shown.id() == user.id())
                shown = user;
        }
        m_unnamed.remove(user.id());
    }
    m_assignees->setUsers(users);
}

QStringList TaskForm::assigneeIds() const
{
    return m_assignees->ids();
}

// The record comes first because the choice handler and showLabels keep it in step with the id;
// the plain id serves when the labels have not loaded or do not contain it.
std::optional<QString> TaskForm::labelId() const
{
    if (m_labelRecord)
        return idText(*m_labelRecord);
    return m_labelId;
}

QCoro::Task<> TaskForm::submitForm()
{
    // A status is required, and the check also allows the write below to dereference
    // m_statusRecord, which the chip handlers replace but do not clear.
    if (!m_statusRecord) {
        showMessage(QStringLiteral("Please select a task status"));
        co_return;
    }
    platform::ProviderContainer *scope = &m_container;
    // Without a board nothing is saved, not even an edit, although an update does not pass the
    // board id on.
    const std::optional<QString> boardId =
        selectedBoard(scope, QStringLiteral("Please select a board"));
    if (!boardId)
        co_return;
    const bool editing = isEdit();
    // The write reads the fields when it is called, not when it is made. It takes the board id by
    // value and uses it only for a new task; an update goes by the task's own id instead.
    auto write = [this, scope, boardId = *boardId, editing] {
        const std::shared_ptr<BoardService> service = scope->read(boardServiceProvider);
        const QStringList assignees = assigneeIds();
        const QString description = QString::fromUtf8(m_description->deltaJson());
        // The chosen day becomes midnight in local time; a cleared date is passed on as no value,
        // not as some default day.
        const std::optional<QDateTime> due =
            m_dueDate ? std::optional<QDateTime>(QDateTime(*m_dueDate, QTime(0, 0))) : std::nullopt;
        const QString statusId = idText(*m_statusRecord);
        const QString title = m_title->text().trimmed();
        if (editing) {
            return service->updateTask(assignees,
                                       description,
                                       due,
                                       labelId(),
                                       m_priority,
                                       m_projectId,
                                       m_sprintId,
                                       statusId,
                                       m_task->id(),
                                       title);
        }
        return service->createTask(assignees,
                                   boardId,
                                   description,
                                   due,
                                   labelId(),
                                   m_priority,
                                   m_projectId,
                                   m_sprintId,
                                   statusId,
                                   title);
    };
    // The second callback captures only the container and so needs nothing from the form; it marks
    // the task list as out of date.
    co_await save(
        scope,
        std::move(write),
        [scope] { scope->invalidate(getAllTasksProvider); },
        editing ? QStringLiteral("Task updated successfully")
                : QStringLiteral("Task created successfully"));
}

QCoro::Task<> TaskForm::deleteTask()
{
    if (!m_task)
        co_return;
    QPointer<TaskForm> self(this);
    // Copied because the deletion goes on across a wait in which the form, and m_task with it, may
    // be destroyed.
    const Task task = *m_task;
    const bool deleted = co_await TaskDeletion::confirmAndDelete(
        this, m_container, task, TaskDeletion::tableQuestion(task), true);
    // Without a deletion the form stays open; after one it is dismissed, unless it was closed or
    // destroyed in the meantime.
    if (deleted && self && self->isOpen())
        self->dismiss();
}

} // namespace pelorin::board
