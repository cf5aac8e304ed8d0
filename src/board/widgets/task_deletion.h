#pragma once

#include "board/models/task.h"

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

/// Deleting a task from a board view: the "Delete Task" confirmation, the request, the reload
/// of the task list and the message. A failure shows the service's text in the nearest frame's
/// message bar and reloads the list, so the view shows what is stored.
class TaskDeletion
{
public:
    /// The table's question: Are you sure you want to delete task "<title>"?
    static QString tableQuestion(const Task &task);
    /// The card's question: Delete "<title>"?
    static QString cardQuestion(const Task &task);

    /// Asks with question; on yes deletes and invalidates the task list, then shows
    /// Task "<title>" deleted when announce is set. True when the task was deleted.
    static QCoro::Task<bool> confirmAndDelete(QWidget *parent,
                                              platform::ProviderContainer &container,
                                              Task task,
                                              QString question,
                                              bool announce);
    /// confirmAndDelete started from a view that does not wait for it; a failure it could not
    /// show is logged.
    static QCoro::Task<> deleteFromView(QWidget *parent,
                                        platform::ProviderContainer &container,
                                        Task task,
                                        QString question,
                                        bool announce);
};

} // namespace pelorin::board
