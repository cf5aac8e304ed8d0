/*
 * Shows the tasks as a scrolling row of status columns and turns drops, taps and wheel movement
 * into changes. Two watches feed it: the status list rebuilds the columns, and the filtered tasks
 * fill one task model that the columns share. A card move changes that model first and sends its
 * request afterwards, with m_isMoving holding back provider updates in between. A column reorder
 * is the other way round: the row stays as it is until a new status list comes in. Card lists are
 * built only for columns near the visible part, so rebuilding, scrolling and resizing lead to
 * buildColumnsInView.
 */
#include "kanban_view.h"

#include "board/screens/status_form.h"
#include "board/screens/task_form.h"
#include "board/services/board_providers.h"
#include "board/services/task_filter_providers.h"
#include "board/widgets/kanban_column.h"
#include "board/widgets/kanban_task_list.h"
#include "board/widgets/status_reorder.h"
#include "board/widgets/task_deletion.h"
#include "board/widgets/task_list_model.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/busy_bar.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QWheelEvent>

namespace pelorin::board {

namespace {

// The row of columns: takes dropped columns in the gaps and on the "Add Status" column.
class ColumnRow : public QWidget
{
public:
    explicit ColumnRow(KanbanView *view)
        : m_view(view)
    {
        setAcceptDrops(true);
    }

protected:
    // One test decides both the entry and each later move, so a drag without the status format is
    // refused from the start.
    void dragEnterEvent(QDragEnterEvent *event) override { dragMoveEvent(event); }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (event->mimeData()->hasFormat(KanbanTaskList::statusMimeType))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent *event) override
    {
        const QByteArray id = event->mimeData()->data(KanbanTaskList::statusMimeType);
        // QMimeData gives an empty array for a format it lacks, so this one test covers a foreign
        // drop and an empty id.
        if (id.isEmpty()) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        const QPoint point = mapToGlobal(event->position().toPoint());
        // The drag carries the id, not an index, so the place is looked up among the columns that
        // exist at the drop. An id without a column changes nothing.
        for (int i = 0; i < m_view->columns().size(); ++i) {
            if (m_view->columns().at(i)->statusId() == QString::fromUtf8(id)) {
                // A QCoro task starts at once and runs on when the returned object is dropped, so
                // nothing has to await it here.
                m_view->reorderColumns(i, m_view->dropPlace(point));
                return;
            }
        }
    }

private:
    KanbanView *m_view;
};

} // namespace

KanbanView::KanbanView(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("KanbanView"));
    setAccessibleName(QStringLiteral("Kanban"));
    m_shown = new TaskListModel(this);
    // The grouping reads m_shown and so can be made only once the model exists. The columns' row
    // callback dereferences it without a test and relies on this line.
    m_columnRows.emplace(m_shown, &KanbanMoves::rowsByStatus);
    m_pages = new QStackedLayout(this);

    auto *loading = new QWidget(this);
    auto *loadingLayout = new QVBoxLayout(loading);
    m_progress = global::makeBusyBar(QStringLiteral("Loading statuses"), loading);
    m_progress->setFixedWidth(160);
    loadingLayout->addWidget(m_progress, 0, Qt::AlignCenter);
    // Added first, this page has index 0, the number by which showStatuses selects it.
    m_pages->addWidget(loading);

    m_error = global::makeLabel(QString(), this, true);
    m_error->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_error);

    m_scroll = new QScrollArea(this);

    // The page scrolls with the wheel and follows the focus; it is no Tab stop of its own.

    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setObjectName(QStringLiteral("kanbanRow"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowContent = new ColumnRow(this);
    m_rowLayout = new QHBoxLayout(m_rowContent);
    m_rowLayout->setContentsMargins(12, 12, 12, 12);
    m_rowLayout->setSpacing(12);
    m_scroll->setWidget(m_rowContent);
    // A scroll area receives its wheel and resize events on the viewport, so the filter goes there
    // and not on m_scroll itself.
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->horizontalScrollBar(),
            &QScrollBar::valueChanged,
            this,
            &KanbanView::buildColumnsInView);
    m_pages->addWidget(m_scroll);

    auto *add = new QPushButton(m_rowContent);
    add->setObjectName(QStringLiteral("addStatusColumn"));
    add->setText(QStringLiteral("Add Status"));
    add->setAccessibleName(QStringLiteral("Add Status"));
    add->setIcon(
        global::IconFont::icon(QStringLiteral("plus"), global::Theme::colors().primary, 28));
    add->setIconSize(QSize(28, 28));
    add->setFixedWidth(KanbanColumn::columnWidth);
    add->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("QPushButton { border: 2px dashed %1; border-radius: 10px; "
                                      "background: %2; color: %3; font-weight: 600; } "
                                      "QPushButton:focus { border-color: %3; }")
                           .arg(global::Theme::colors().outlineVariant.name(),
                                global::Theme::colors().surfaceContainerLow.name(),
                                global::Theme::colors().primary.name()));
    connect(add, &QPushButton::clicked, this, [this] {
        BoardDialog::openNew<StatusForm>(this, m_container, QStringLiteral("task"));
    });
    m_addColumn = add;
    m_rowLayout->addWidget(add);
    // Columns are later inserted at places 0, 1, 2 and so on, which keeps the button and this
    // stretch behind them however many there are.
    m_rowLayout->addStretch(1);

    // Registered last, because the handlers use the pages, the row layout and the model set up
    // above.
    container.watch(getAllStatusesProvider, this, [this](const auto &) { showStatuses(); });
    container.watch(filteredTasksProvider, this, [this](const QList<Task> &tasks) {
        // During a move the model holds the new order before the provider does, and an update
        // would throw the card back too early. What is skipped here is made up for by showFiltered
        // at the end of dropTask.
        if (!m_isMoving)
            m_shown->setTasks(tasks);
    });
}

QString KanbanView::errorText() const
{
    // The label keeps its last text after the page changes, so the current page decides whether
    // there is an error to report.
    return m_pages->currentWidget() == m_error ? m_error->text() : QString();
}

void KanbanView::showStatuses()
{
    const auto statuses = m_container.read(getAllStatusesProvider);
    // A value is tested before an error, so a state with both shows the columns. With neither, the
    // loading page appears only while there are no columns, and a reload otherwise leaves the
    // current page alone.
    if (statuses.hasValue()) {
        rebuildColumns(statuses.value());
        m_pages->setCurrentWidget(m_scroll);
    } else if (statuses.hasError()) {
        m_error->setText(QStringLiteral("Error loading statuses: ") + statuses.errorMessage());
        m_pages->setCurrentWidget(m_error);
    } else if (m_columns.isEmpty()) {
        m_pages->setCurrentIndex(0);
    }
}

void KanbanView::rebuildColumns(const QList<QJsonObject> &statuses)
{
    const QList<QJsonObject> columns = KanbanMoves::statusColumns(statuses);
    // Equal status objects in the same order keep the present columns with their built card lists;
    // any difference replaces all of them.
    if (columns == m_statusColumns && !m_columns.isEmpty())
        return;
    m_statusColumns = columns;
    for (KanbanColumn *column : std::as_const(m_columns)) {
        // Hiding takes the old column out of the layout at once, while deleteLater lets a handler
        // still running in it finish first.
        column->hide();
        column->deleteLater();
    }
    m_columns.clear();
    int place = 0;
    for (const QJsonObject &status : columns) {
        auto *column = new KanbanColumn(
            status,
            m_shown,
            [this](const QString &statusId) { return m_columnRows->rowsOf(statusId); },
            m_rowContent);
        connect(column,
                &KanbanColumn::taskDropped,
                this,
                [this](const QString &statusId, const QString &taskId, int card) {
                    dropTask(statusId, taskId, card);
                });
        connect(column, &KanbanColumn::taskTapped, this, [this](const QString &taskId) {
            // Rows shift whenever the tasks are set anew, so the row is found at the tap. A task
            // no longer shown gives a negative row and opens nothing.
            const int row = m_shown->rowOfId(taskId);
            if (row >= 0)
                BoardDialog::openNew<TaskForm>(this, m_container, m_shown->taskAt(row));
        });
        connect(column, &KanbanColumn::deleteRequested, this, [this](const QString &taskId) {
            deleteTask(taskId);
        });
        connect(column,
                &KanbanColumn::statusDropped,
                this,
                [this](const QString &statusId, const QPoint &point) {
                    // The signal's id gives the place the column leaves, its global point the
                    // place it goes to.
                    for (int i = 0; i < m_columns.size(); ++i) {
                        if (m_columns.at(i)->statusId() == statusId) {
                            reorderColumns(i, dropPlace(point));
                            return;
                        }
                    }
                });
        m_rowLayout->insertWidget(place++, column);
        m_columns.append(column);
    }
    // A rebuild need not be followed by a scroll or a resize, so the new columns in view must be
    // asked for their lists here.
    buildColumnsInView();
}

void KanbanView::buildColumnsInView()
{
    // The columns' places follow from their order: the row's margin, then each column and its
    // gap. One column either side of the view is built too, so scrolling finds it ready.
    const QMargins margins = m_rowLayout->contentsMargins();
    const int step = KanbanColumn::columnWidth + m_rowLayout->spacing();
    // With a column width of 300 the step is 312. At scroll value 0 and a viewport of 1000 the
    // range is -312 to 1312: column 4 starts at 12 + 4 * 312 = 1260 and is built just outside the
    // view, column 5 at 1572 is not.
    const int from = m_scroll->horizontalScrollBar()->value() - step;
    const int to = m_scroll->horizontalScrollBar()->value() + m_scroll->viewport()->width() + step;
    for (int i = 0; i < m_columns.size(); ++i) {
        const int left = margins.left() + i * step;
        // This runs on every change of the scroll value, so buildList is called again and again
        // for the same column and has to bear it.
        if (left + KanbanColumn::columnWidth >= from && left <= to)
            m_columns.at(i)->buildList();
    }
}

void KanbanView::showFiltered()
{
    m_shown->setTasks(m_container.read(filteredTasksProvider));
}

int KanbanView::dropPlace(const QPoint &globalPoint) const
{
    const int x = m_rowContent->mapFromGlobal(globalPoint).x();
    // Counts the columns whose centre lies left of the point. With centres at 160, 470 and 780, x
    // = 500 gives place 2; a point left of them all gives 0, one right of them all the number of
    // columns. The dragged column counts too.
    int place = 0;
    for (KanbanColumn *column : m_columns) {
        if (x > column->geometry().center().x())
            ++place;
    }
    return place;
}

// The texts are taken by value because the coroutine still uses them after its awaits, when the
// caller's own may be gone.
QCoro::Task<> KanbanView::dropTask(QString statusId, QString taskId, int cardIndex)
{
    // The view can be deleted during an await. self shows that afterwards, and scope reaches the
    // container without going through this; the container must outlive the request.
    QPointer<KanbanView> self(this);
    platform::ProviderContainer *scope = &m_container;
    KanbanColumn *target = nullptr;
    for (KanbanColumn *column : std::as_const(m_columns)) {
        if (column->statusId() == statusId)
            target = column;
    }
    const int row = m_shown->rowOfId(taskId);
    if (!target || row < 0)
        co_return;
    const Task task = m_shown->taskAt(row);
    // Decided from the target's cards as they are before the move. The same drop is then shown and
    // sent, so the screen and the request agree.
    const KanbanMoves::Drop drop =
        KanbanMoves::decide(taskId, statusId, target->taskIds(), cardIndex);
    m_isMoving = true;
    m_shown->setTasks(KanbanMoves::applyDrop(m_shown->tasks(), task, drop));
    try {
        // Awaited inside the try block, so a key that fails to load brings the card back just as a
        // failed request does.
        co_await scope->future(global::encryptionKeyProvider);
        auto service = scope->read(boardServiceProvider);
        co_await service->updateTaskStatusAndPosition(drop.position, drop.statusId, taskId);
        // Uses scope, so the task list is marked stale even if the view is gone by now.
        scope->invalidate(getAllTasksProvider);
    } catch (...) {
        const QString message = global::currentShownFailureText();
        if (self) {
            // The drop changed only m_shown, not the provider, so showing the provider's tasks
            // again undoes it.
            showFiltered();
            global::AppFrame::showMessage(this,
                                          QStringLiteral("Failed to move task: ") + message,
                                          global::MessageKind::Error);
        }
    }
    if (!self)
        co_return;
    m_isMoving = false;
    showFiltered();
}

QCoro::Task<> KanbanView::reorderColumns(int from, int to)
{
    // The place to counts the moved column as well, so column 1 dropped at place 1 or 2 stays
    // where it is. A drop that changes nothing ends here.
    if (!KanbanMoves::reorderChanges(from, to))
        co_return;
    // m_statusColumns itself stays unchanged; otherwise rebuildColumns would find the reloaded
    // list equal and keep the old order on screen.
    co_await StatusReorder::save(
        this, m_container, KanbanMoves::reorder(m_statusColumns, from, to));
}

QCoro::Task<> KanbanView::deleteTask(QString taskId)
{
    const int row = m_shown->rowOfId(taskId);
    if (row < 0)
        co_return;
    // Copied out of the model, since the row may mean another task once the await returns.
    const Task task = m_shown->taskAt(row);
    co_await TaskDeletion::deleteFromView(
        this, m_container, task, TaskDeletion::cardQuestion(task), false);
}

bool KanbanView::eventFilter(QObject *watched, QEvent *event)
{
    // A wider viewport uncovers columns without any scrolling. The event is not consumed, so the
    // scroll area still handles it.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        buildColumnsInView();
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Touchpads may report pixels, while plain wheels give only an angle and leave pixelDelta
        // null.
        const QPoint delta =
            wheel->pixelDelta().isNull() ? wheel->angleDelta() : wheel->pixelDelta();
        QScrollBar *bar = m_scroll->horizontalScrollBar();
        // Qt's positive horizontal delta scrolls towards the start.
        if (const auto target = KanbanMoves::wheelTarget(
                -delta.x(), delta.y(), bar->value(), bar->minimum(), bar->maximum())) {
            bar->setValue(*target);
            // Consuming the event keeps the scroll area from scrolling a second time; without a
            // target it takes its normal way.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::board
