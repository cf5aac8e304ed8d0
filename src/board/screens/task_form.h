#pragma once

#include "board/models/task.h"
#include "board/widgets/board_dialog.h"
#include "platform/state/subscription.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QSet>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace pelorin::global {
class Chip;
class RichTextBox;
} // namespace pelorin::global

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class ChipFlow;
class EntityComments;
class FormField;
class LoadingSlot;
class MemberPicker;

/// The dialog that creates a task on the selected board, or edits or deletes a given one: title,
/// rich-text description, project, sprint, assignees, label, status, due date, priority and, for
/// an existing task, its comment thread.
class TaskForm : public BoardDialog
{
    Q_OBJECT

public:
    /// The priorities in their order, each with the colour of its chip.
    static const QList<QPair<QString, QRgb>> &priorities();

    TaskForm(QWidget *origin, platform::ProviderContainer &container, std::optional<Task> task);

    bool isEdit() const { return m_task.has_value(); }

    /// Checks, then creates or updates the task; closes only on success.
    QCoro::Task<> submitForm();
    /// Asks, then deletes the edited task.
    QCoro::Task<> deleteTask();
    /// Opens the date picker for the due date.
    QCoro::Task<> pickDueDate();

    /// The ids sent as assignees.
    QStringList assigneeIds() const;
    /// The label id sent: the label record's, else the task's own.
    std::optional<QString> labelId() const;
    std::optional<QString> projectId() const { return m_projectId; }
    std::optional<QString> sprintId() const { return m_sprintId; }
    std::optional<QJsonObject> statusRecord() const { return m_statusRecord; }
    QString priority() const { return m_priority; }
    std::optional<QDate> dueDate() const { return m_dueDate; }
    void setDueDate(std::optional<QDate> date);

    QLineEdit *titleField() const { return m_title; }
    QLabel *editingLabel() const { return m_editing; }
    global::RichTextBox *descriptionBox() const { return m_description; }
    QComboBox *projectBox() const { return m_projectBox; }
    QComboBox *sprintBox() const { return m_sprintBox; }
    QComboBox *labelBox() const { return m_labelBox; }
    LoadingSlot *projectSlot() const { return m_projectSlot; }
    LoadingSlot *sprintSlot() const { return m_sprintSlot; }
    LoadingSlot *labelSlot() const { return m_labelSlot; }
    LoadingSlot *statusSlot() const { return m_statusSlot; }
    MemberPicker *assigneePicker() const { return m_assignees; }
    ChipFlow *statusChips() const { return m_statusChips; }
    QLabel *statusHint() const { return m_statusHint; }
    ChipFlow *priorityChips() const { return m_priorityChips; }
    QLineEdit *dueDateField() const { return m_dueField; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *deleteButton() const { return m_delete; }
    EntityComments *comments() const { return m_comments; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTitleField();
    QWidget *buildChoiceField(const QString &caption,
                              const QString &clearTip,
                              QComboBox *&box,
                              LoadingSlot *&slot,
                              std::optional<QString> &id);
    QWidget *buildStatusSelector();
    QWidget *buildDatePicker();
    QWidget *buildPrioritySelector();
    void buildActionButtons();
    void showProjects();
    void showSprints();
    void showLabels();
    void showStatuses();
    void showPriorities();
    void showEditors();
    QCoro::Task<> loadMembers();
    void nameAssignees(const QList<QJsonObject> &members);

    platform::ProviderContainer &m_container;
    std::optional<Task> m_task;
    QString m_userId;
    QString m_taskId;
    std::optional<QString> m_projectId;
    std::optional<QString> m_sprintId;
    std::optional<QString> m_labelId;
    std::optional<QJsonObject> m_labelRecord;
    std::optional<QJsonObject> m_statusRecord;
    QString m_priority = QStringLiteral("Medium");
    std::optional<QDate> m_dueDate;
    // Assignees whose chip is named by the id alone, waiting for the board's members.
    QSet<QString> m_unnamed;
    platform::Subscription m_feed;

    QLineEdit *m_title = nullptr;
    QLabel *m_editing = nullptr;
    QAction *m_editingMark = nullptr;
    global::RichTextBox *m_description = nullptr;
    QComboBox *m_projectBox = nullptr;
    QComboBox *m_sprintBox = nullptr;
    QComboBox *m_labelBox = nullptr;
    LoadingSlot *m_projectSlot = nullptr;
    LoadingSlot *m_sprintSlot = nullptr;
    LoadingSlot *m_labelSlot = nullptr;
    LoadingSlot *m_statusSlot = nullptr;
    MemberPicker *m_assignees = nullptr;
    ChipFlow *m_statusChips = nullptr;
    QLabel *m_statusHint = nullptr;
    ChipFlow *m_priorityChips = nullptr;
    QLineEdit *m_dueField = nullptr;
    QToolButton *m_clearDue = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_delete = nullptr;
    EntityComments *m_comments = nullptr;
    bool m_updatingBoxes = false;
};

} // namespace pelorin::board
