/*
 * Loads the board data from the backend and caches it in providers. A loader settles which board
 * or Corvale it is for, waits for the store key where it needs one, then calls the service held by
 * boardServiceProvider. Loaders that watch selectedBoardIdProvider run again when the selection
 * changes, while the families are keyed by an id and take no notice of it. Entries marked
 * AutoDispose may go when unused; the others stay until something invalidates them.
 */
#include "board_providers.h"

#include "core/services/corvale_service.h"
#include "global/services/api_config.h"
#include "global/services/auth_headers.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"

#include <QLoggingCategory>

namespace pelorin::board {

Q_LOGGING_CATEGORY(lcBoard, "pelorin.board")

namespace {

using Objects = QList<QJsonObject>;

// One loader for the lists that follow the selected board.
template <typename List>
QCoro::Task<List> loadForSelectedBoard(platform::Ref ref,
                                       QCoro::Task<List> (BoardService::*call)(QString))
{
    // The id is copied before the wait, so this run asks for one board throughout; a later
    // selection starts a new run.
    const std::optional<QString> boardId = ref.watch(selectedBoardIdProvider);
    if (!boardId)
        co_return List();
    co_await ref.readFuture(global::encryptionKeyProvider);
    auto service = ref.read(boardServiceProvider);
    // std::shared_ptr has no ->* operator, hence get(). The local pointer shares ownership across
    // the wait, so the service lives until the reply is there.
    List result = co_await (service.get()->*call)(*boardId);
    co_return result;
}

// The Corvale id is watched before the key wait but tested after it, so the empty list for a
// missing Corvale also has to wait for the key.
QCoro::Task<Objects> loadBoardList(platform::Ref ref)
{
    // The list is the current Corvale's: it reloads whenever another one is made current, also
    // when the shell picks the first one after the page has asked.
    const QString corvaleId = ref.watch(core::currentWorkspaceProvider);
    co_await ref.readFuture(global::encryptionKeyProvider);
    if (corvaleId.isEmpty())
        co_return Objects();
    auto service = ref.read(boardServiceProvider);
    co_return co_await service->getCorvaleBoards(corvaleId);
}

// Works for the id it is given and watches no selection, so entries of several boards can stand
// side by side.
QCoro::Task<Objects> loadBoardMembers(platform::Ref ref, QString boardId)
{
    co_await ref.readFuture(global::encryptionKeyProvider);
    auto service = ref.read(boardServiceProvider);
    co_return co_await service->getBoardMembers(boardId);
}

QCoro::Task<QJsonObject> loadSingleBoard(platform::Ref ref, QString boardId)
{
    co_await ref.readFuture(global::encryptionKeyProvider);
    auto service = ref.read(boardServiceProvider);
    co_return co_await service->getSingleBoard(boardId);
}

QCoro::Task<Objects> loadComments(platform::Ref ref, QString key)
{
    // Cuts at the first "::": "p1::t1" gives project p1 and task t1, "::t1" a task alone, "p1::"
    // and "p1" a project alone. With "a::b::c" the task is "b::c", so a project id must not hold
    // the separator.
    const qsizetype split = key.indexOf(QLatin1String("::"));
    const QString project = split < 0 ? key : key.left(split);
    const QString task = split < 0 ? QString() : key.mid(split + 2);
    // Named first: GCC destroys a temporary of a conditional inside co_await twice.
    std::optional<QString> projectId;
    if (!project.isEmpty())
        projectId = project;
    std::optional<QString> taskId;
    if (!task.isEmpty())
        taskId = task;
    auto service = ref.read(boardServiceProvider);
    co_return co_await service->getComments(projectId, taskId);
}

// Not a coroutine itself: it hands on the template's task, whose List type is deduced from the
// service method's return type.
QCoro::Task<Objects> loadActivities(platform::Ref ref)
{
    return loadForSelectedBoard(std::move(ref), &BoardService::getBoardActivities);
}

QCoro::Task<QList<Project>> loadProjects(platform::Ref ref)
{
    return loadForSelectedBoard(std::move(ref), &BoardService::getProjectsForBoard);
}

QCoro::Task<Objects> loadLabels(platform::Ref ref)
{
    return loadForSelectedBoard(std::move(ref), &BoardService::getLabelsForBoard);
}

QCoro::Task<Objects> loadStatuses(platform::Ref ref)
{
    return loadForSelectedBoard(std::move(ref), &BoardService::getStatusForBoard);
}

QCoro::Task<QList<Sprint>> loadSprints(platform::Ref ref)
{
    return loadForSelectedBoard(std::move(ref), &BoardService::getSprintsForBoard);
}

// Takes the same steps as loadForSelectedBoard with a log line added; a run without a board logs
// nothing.
QCoro::Task<QList<Task>> loadTasks(platform::Ref ref)
{
    const std::optional<QString> boardId = ref.watch(selectedBoardIdProvider);
    if (!boardId)
        co_return QList<Task>();
    co_await ref.readFuture(global::encryptionKeyProvider);
    qCInfo(lcBoard, "getAllTasksProvider fetched tasks");
    auto service = ref.read(boardServiceProvider);
    QList<Task> tasks = co_await service->getTasksForBoard(*boardId);
    co_return tasks;
}

// Waits for the key before it looks at the selection, the reverse of loadForSelectedBoard. It
// calls the service directly, so it sends its own request even when boardMembersProvider already
// holds the same members.
QCoro::Task<Objects> loadBoardUsers(platform::Ref ref)
{
    co_await ref.readFuture(global::encryptionKeyProvider);
    const std::optional<QString> boardId = ref.watch(selectedBoardIdProvider);
    if (!boardId)
        co_return Objects();
    auto service = ref.read(boardServiceProvider);
    co_return co_await service->getBoardMembers(*boardId);
}

// The key's value is used here, not just awaited: the feed is created with it.
// closeFeedsOnTokenChange runs before the feed is made and has to stay ahead of it.
QCoro::Task<std::shared_ptr<BoardSocketService>> openBoardFeed(platform::Ref ref, QString boardId)
{
    const QByteArray key = co_await ref.readFuture(global::encryptionKeyProvider);
    platform::ProviderContainer *scope = &ref.container();
    BoardSocketService::closeFeedsOnTokenChange(*scope);
    co_return co_await BoardSocketService::create(boardId, key, scope);
}

} // namespace

const platform::Provider<std::shared_ptr<BoardService>> boardServiceProvider{
    QStringLiteral("boardService"), [](platform::Ref &ref) {
        // The base URL is worked out once, when the service is built. env is dereferenced here, so
        // the env file has to be there before the first use.
        const platform::EnvFile *env = ref.read(global::envProvider);
        return std::make_shared<BoardService>(global::ApiConfig::baseUrl(*env), ref.container());
    }};

const platform::NotifierProvider<SelectedBoardNotifier> selectedBoardIdProvider{
    QStringLiteral("selectedBoardId")};

const platform::FutureProvider<Objects> boardListProvider{
    QStringLiteral("boardList"), &loadBoardList, platform::AutoDispose};

// Can be invalidated for one id or as a whole: the module's refresh does the former, its sign-out
// the latter.
const platform::Family<platform::FutureProvider<Objects>, QString> boardMembersProvider{
    QStringLiteral("boardMembers"), &loadBoardMembers};

const platform::Family<platform::FutureProvider<QJsonObject>, QString> singleBoardProvider{
    QStringLiteral("singleBoard"), &loadSingleBoard};

const platform::Family<platform::FutureProvider<Objects>, QString> entityCommentsProvider{
    QStringLiteral("entityComments"), &loadComments, platform::AutoDispose};

const platform::FutureProvider<Objects> boardActivityProvider{
    QStringLiteral("boardActivity"), &loadActivities, platform::AutoDispose};

const platform::FutureProvider<QList<Project>> getAllProjectsProvider{
    QStringLiteral("getAllProjects"), &loadProjects, platform::AutoDispose};

const platform::FutureProvider<Objects> getAllLabelsProvider{
    QStringLiteral("getAllLabels"), &loadLabels, platform::AutoDispose};

const platform::FutureProvider<Objects> getAllStatusesProvider{
    QStringLiteral("getAllStatuses"), &loadStatuses, platform::AutoDispose};

const platform::FutureProvider<QList<Sprint>> getAllSprintsProvider{
    QStringLiteral("getAllSprints"), &loadSprints, platform::AutoDispose};

const platform::FutureProvider<QList<Task>> getAllTasksProvider{QStringLiteral("getAllTasks"),
                                                                &loadTasks};

const platform::FutureProvider<Objects> getAllBoardUsersProvider{
    QStringLiteral("getAllBoardUsers"), &loadBoardUsers, platform::AutoDispose};

const platform::Family<platform::FutureProvider<std::shared_ptr<BoardSocketService>>, QString>
    boardSocketProvider{QStringLiteral("boardSocket"), &openBoardFeed};

const platform::NotifierProvider<AppState> appStateProvider{QStringLiteral("appState")};

const platform::StateProvider<QString> searchQueryProvider{QStringLiteral("searchQuery"),
                                                           [](platform::Ref &) {
                                                               return QString();
                                                           }};

const platform::StateProvider<QHash<QString, QSet<QString>>> editingFieldsProvider{
    QStringLiteral("editingFields"), [](platform::Ref &) {
        return QHash<QString, QSet<QString>>();
    }};

} // namespace pelorin::board
