#pragma once

#include "board/models/task.h"
#include "core/models/user.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QWidget;

#include <optional>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

/// The in-place cell editors of a task table: one edit slot per column (the one task whose cell
/// is open and the pending choices per task), the display rules of each column, and the
/// requests a choice sends. Widgets draw the faces from here and call the actions; a failed
/// request is reported once through requestFailed, after the task list was marked stale so the
/// cells show what is stored.
class TaskCellEditors : public QObject
{
    Q_OBJECT

public:
    enum class Column { Project, Sprint, Label, Status, Assignee };

    /// One face or menu entry: the text, and for the chip columns the fill (text in white).
    struct Face
    {
        Face() = default;
        Face(QString faceId, QString faceText, bool chip = false, QColor fill = {})
            : id(std::move(faceId))
            , text(std::move(faceText))
            , isChip(chip)
            , color(fill)
        {}

        QString id;
        QString text;
        bool isChip = false;
        QColor color;
    };

    static constexpr QRgb labelFallback = 0xFFCCCCCC;
    static constexpr QRgb statusFallback = 0xFF999999;
    /// The due-date picker's range.
    static QDate firstDueDate() { return {2000, 1, 1}; }
    static QDate lastDueDate() { return {2100, 1, 1}; }

    explicit TaskCellEditors(platform::ProviderContainer &container, QObject *parent = nullptr);

    // Display rules.

    /// The display face of a task's cell.
    static Face displayFace(Column column, const Task &task);
    /// The task's current id for the column (the empty text for no sprint or label).
    static QString currentId(Column column, const Task &task);
    /// The menu entries of a column from the board's lists (loading or failed lists: none).
    QList<Face> entries(Column column) const;
    /// The edit face for a pending choice: the named entry of the list, or "—".
    Face editFace(Column column, const QString &pendingId) const;

    // Edit slots.

    /// The task whose cell of column is open, or none.
    std::optional<QString> openTask(Column column) const;
    /// The pending choice of a task in a chip or name column.
    QString pendingChoice(Column column, const QString &taskId) const;
    QStringList pendingAssigneeIds(const QString &taskId) const;
    QList<core::User> pendingAssignees(const QString &taskId) const;

    /// Opens the cell of task in column (closing another task's cell of that column) with the
    /// task's own value, or its own assignees, as pending choice.
    void open(Column column, const Task &task);
    /// Closes the column's open cell without a choice.
    void dismiss(Column column);

    /// Stores id as pending choice and closes the cell; sends the column's request and marks
    /// the task list stale unless id is the task's own value. True when it was saved.
    QCoro::Task<bool> choose(Column column, Task task, QString id);
    /// Sends a picked due date unless it is none or the task's own. True when it was saved.
    QCoro::Task<bool> pickDueDate(Task task, std::optional<QDate> picked);
    /// Opens the due-date picker over a view, on pickerStart, and sends what is picked.
    /// Never throws: a failure is one log line.
    QCoro::Task<> pickDueDateOver(QWidget *view, Task task);
    /// Adds a user to the pending assignees unless its id is already pending.
    void addPendingAssignee(const QString &taskId, const core::User &user);
    /// Removes a user id and its records from the pending assignees.
    void removePendingAssignee(const QString &taskId, const QString &userId);
    /// Sends the pending assignee ids, marks the task list stale, then closes the cell.
    QCoro::Task<bool> saveAssignees(Task task);
    /// Looks up the selected board's members for the assignee search.
    QCoro::Task<QList<core::User>> searchMembers(QString text);

    /// The date a task's due-date picker opens on: the due date, else now, inside the range.
    static QDate pickerStart(const Task &task, const QDateTime &now);

Q_SIGNALS:
    /// A slot opened, closed or took a pending choice.
    void slotChanged(pelorin::board::TaskCellEditors::Column column);
    /// A request failed; message is the text to show.
    void requestFailed(const QString &message);
    /// A column's list of entries came or changed (an open menu shows it again).
    void entriesChanged(pelorin::board::TaskCellEditors::Column column);

private:
    /// One request: a column's id, the assignee ids, or (with the Assignee column) a due date.
    struct Change
    {
        Column column = Column::Project;
        QString taskId;
        QString value;
        QStringList values;
        std::optional<QDateTime> dueDate;
    };
    QCoro::Task<bool> send(Change change);

    platform::ProviderContainer &m_container;
    QHash<int, QString> m_open;
    QHash<int, QHash<QString, QString>> m_pending;
    QHash<QString, QStringList> m_pendingIds;
    QHash<QString, QList<core::User>> m_pendingUsers;
};

} // namespace pelorin::board
