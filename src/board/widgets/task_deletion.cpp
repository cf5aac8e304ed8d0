/*
 * Asks the user before a task is deleted, sends the request and invalidates the task list so that
 * views load it again. All of it is one coroutine, which ends without a message when the user
 * declines or the parent widget is destroyed during a wait. deleteFromView wraps that coroutine
 * for callers that do not use its result.
 */
#include "task_deletion.h"

#include "board/services/board_providers.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/confirm_dialog.h"
#include "platform/state/provider_container.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>

namespace pelorin::board {

namespace {

Q_LOGGING_CATEGORY(lcDeletion, "pelorin.board")

} // namespace

QString TaskDeletion::tableQuestion(const Task &task)
{
    return QStringLiteral("Are you sure you want to delete task \"") + task.title()
           + QStringLiteral("\"?");
}

QString TaskDeletion::cardQuestion(const Task &task)
{
    return QStringLiteral("Delete \"") + task.title() + QStringLiteral("\"?");
}

QCoro::Task<bool> TaskDeletion::confirmAndDelete(QWidget *parent,
                                                 platform::ProviderContainer &container,
                                                 Task task,
                                                 QString question,
                                                 bool announce)
{
    // The widget can be destroyed while the coroutine waits. The QPointer then turns null, so it
    // is tested after each wait before the container or the frame is used.
    QPointer<QWidget> self(parent);
    platform::ProviderContainer *scope = &container;
    try {
        const bool yes =
            co_await global::ConfirmDialog::ask(parent, QStringLiteral("Delete Task"), question);
        if (!yes || !self)
            co_return false;
        // The key is awaited before the service is read, so a failure to get it goes to the
        // handler below before any request is sent.
        co_await scope->future(global::encryptionKeyProvider);
        if (!self)
            co_return false;
        auto service = scope->read(boardServiceProvider);
        co_await service->deleteTask(task.id());
        if (!self)
            co_return false;
        scope->invalidate(getAllTasksProvider);
        if (announce) {
            global::AppFrame::showMessage(
                self, QStringLiteral("Task \"") + task.title() + QStringLiteral("\" deleted"));
        }
        co_return true;
    } catch (...) {
        const QString message = global::currentExceptionText();
        if (self) {
            scope->invalidate(getAllTasksProvider);
            global::AppFrame::showMessage(self, message, global::MessageKind::Error);
        }
        co_return false;
    }
}

QCoro::Task<> TaskDeletion::deleteFromView(QWidget *parent,
                                           platform::ProviderContainer &container,
                                           Task task,
                                           QString question,
                                           bool announce)
{
    try {
        co_await confirmAndDelete(
            parent, container, std::move(task), std::move(question), announce);
    } catch (...) {
        // confirmAndDelete handles what its own try block throws. What arrives here was thrown
        // outside that block, for example while its handler was showing the first error.
        qCWarning(lcDeletion) << "The task could not be deleted:" << global::currentExceptionText();
    }
}

} // namespace pelorin::board
