/*
 * Switches the board screen between four pages and keeps its widgets in step with the shared
 * provider container. The constructor builds the pages first and registers its watches last, since
 * the callbacks reach into widgets of the boards page. User input goes the other way: view buttons
 * and facet fields write to their holders, and the watches on those holders update the screen. One
 * body widget holds one view at a time, with the add button floating over it. The view names, the
 * view entries and the button ids share one order.
 */
#include "task_board_home.h"

#include "board/screens/board_config_view.h"
#include "board/screens/board_form.h"
#include "board/screens/calendar_view.h"
#include "board/screens/kanban_view.h"
#include "board/screens/project_form.h"
#include "board/screens/project_view.h"
#include "board/screens/sprint_form.h"
#include "board/screens/sprint_view.h"
#include "board/screens/table_view.h"
#include "board/screens/task_form.h"
#include "board/screens/timeline_view.h"
#include "board/services/board_module.h"
#include "board/services/board_providers.h"
#include "board/services/task_filter_providers.h"
#include "board/widgets/board_dropdown.h"
#include "board/widgets/create_menu_bottom_sheet.h"
#include "board/widgets/inline_multi_select.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/busy_bar.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/shimmer_add_button.h"
#include "global/widgets/theme.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>

namespace pelorin::board {

namespace {

using Facet = BoardHeader::Facet;

constexpr QRgb addButtonColor = 0xFF044895;

QString textOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isUndefined() || value.isNull() ? QString() : platform::textOfValue(value);
}

FacetOptions objectOptions(const QList<QJsonObject> &objects)
{
    FacetOptions options;
    for (const QJsonObject &object : objects)
        options.append(
            {textOf(object, QStringLiteral("id")), textOf(object, QStringLiteral("name"))});
    return options;
}

// The typed counterpart of objectOptions, used for projects and sprints; Record needs only id()
// and name().
template <typename Record>
FacetOptions recordOptions(const QList<Record> &records)
{
    FacetOptions options;
    for (const Record &record : records)
        options.append({record.id(), record.name()});
    return options;
}

// A member without a full_name is listed by email. With both missing the option stays in the list,
// with an empty name.
FacetOptions memberOptions(const QList<QJsonObject> &members)
{
    FacetOptions options;
    for (const QJsonObject &member : members) {
        QString name = textOf(member, QStringLiteral("full_name"));
        if (name.isEmpty())
            name = textOf(member, QStringLiteral("email"));
        options.append({textOf(member, QStringLiteral("id")), name});
    }
    return options;
}

// One button of the bottom bar. The widgetName is also the key by which showView picks the class
// to create and tells whether that view is already shown.
struct ViewEntry
{
    QString label;
    QString icon;
    QString widgetName;
};

// The list is built on the first call and lives until the program ends, so the returned reference
// can be kept. Its order must match TaskBoardHome::views: position 4 is Projects here and
// "projects" there. An entry moved in one list alone would make a button open another view.
const QList<ViewEntry> &viewEntries()
{
    static const QList<ViewEntry> entries{
        {QStringLiteral("Kanban"), QStringLiteral("view-column"), QStringLiteral("KanbanView")},
        {QStringLiteral("Table"), QStringLiteral("table"), QStringLiteral("TableView")},
        {QStringLiteral("Timeline"),
         QStringLiteral("chart-timeline"),
         QStringLiteral("TimelineView")},
        {QStringLiteral("Calendar"),
         QStringLiteral("calendar-blank"),
         QStringLiteral("CalendarView")},
        {QStringLiteral("Projects"), QStringLiteral("briefcase"), QStringLiteral("ProjectView")},
        {QStringLiteral("Sprints"), QStringLiteral("run"), QStringLiteral("SprintView")},
        {QStringLiteral("Config"), QStringLiteral("settings"), QStringLiteral("BoardConfigView")},
    };
    return entries;
}

// The equal stretches above and below hold the content in the vertical middle. The page has no
// parent yet; adding it to the stacked layout gives it one.
QWidget *centred(QWidget *content)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(content, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

} // namespace

const QStringList TaskBoardHome::views{QStringLiteral("kanban"),
                                       QStringLiteral("table"),
                                       QStringLiteral("timeline"),
                                       QStringLiteral("calendar"),
                                       QStringLiteral("projects"),
                                       QStringLiteral("sprints"),
                                       QStringLiteral("config")};

const QStringList TaskBoardHome::dueDateChoices{QStringLiteral("Today"),
                                                QStringLiteral("Yesterday"),
                                                QStringLiteral("Tomorrow"),
                                                QStringLiteral("This Week"),
                                                QStringLiteral("This Month"),
                                                QStringLiteral("Next Month"),
                                                QStringLiteral("Last Month"),
                                                QStringLiteral("Custom Range"),
                                                QStringLiteral("Clear")};

TaskBoardHome::TaskBoardHome(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    // The views, made after the view bar below them, come before it.
    global::FocusRules::keepReadingOrder(this);
    setObjectName(QStringLiteral("taskBoardHome"));
    setAccessibleName(QStringLiteral("Task Board"));
    // The order of adding fixes the page indexes: loading 0, error 1, empty 2, boards 3. The first
    // page added becomes the current one, which agrees with the initial PageState::Loading.
    m_pages = new QStackedLayout(this);

    auto *progress = global::makeBusyBar(QStringLiteral("Loading boards"));
    progress->setFixedWidth(160);
    m_loadingPage = centred(progress);
    m_pages->addWidget(m_loadingPage);

    m_errorLabel = global::makeLabel(QString(), nullptr, true);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    // The wrapper made here is not kept in a member, which is why redraw selects this page by its
    // index 1.
    m_pages->addWidget(centred(m_errorLabel));

    m_emptyPage = buildEmptyPage();
    m_pages->addWidget(m_emptyPage);
    m_boardsPage = buildBoardsPage();
    m_pages->addWidget(m_boardsPage);

    m_container.watch(boardListProvider, this, [this](const auto &) { redraw(); });
    m_container.watch(appStateProvider, this, [this](const QString &view) { showView(view); });
    // The options and the choices of the six facets follow their holders.
    m_container.watch(
        getAllProjectsProvider, this, [this](const auto &) { refreshFacetOptions(); });
    m_container.watch(getAllSprintsProvider, this, [this](const auto &) { refreshFacetOptions(); });
    m_container.watch(getAllLabelsProvider, this, [this](const auto &) { refreshFacetOptions(); });
    m_container.watch(
        getAllStatusesProvider, this, [this](const auto &) { refreshFacetOptions(); });
    m_container.watch(
        getAllBoardUsersProvider, this, [this](const auto &) { refreshFacetOptions(); });
    for (Facet facet : BoardHeader::facets) {
        m_container.watch(BoardHeader::filterHolder(facet), this, [this](const auto &) {
            refreshFacetSelections();
        });
    }
}

QWidget *TaskBoardHome::buildEmptyPage()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setSpacing(16);
    auto *text = global::makeLabel(QStringLiteral("No Board Created for This Corvale"), content);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(global::Theme::font(13, QFont::DemiBold));
    column->addWidget(text);
    m_createFirst = new QPushButton(global::IconFont::icon(QStringLiteral("plus"), Qt::white, 20),
                                    QStringLiteral("Create Your First Board"),
                                    content);
    m_createFirst->setAccessibleName(QStringLiteral("Create Your First Board"));
    m_createFirst->setCursor(Qt::PointingHandCursor);
    m_createFirst->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                       "8px; padding: 10px 20px; } QPushButton:focus { border: 2px solid %2; }")
            .arg(QColor::fromRgba(addButtonColor).name(), global::Theme::colors().primary.name()));
    connect(m_createFirst, &QPushButton::clicked, this, [this] {
        BoardDialog::openNew<BoardForm>(this, m_container);
    });
    column->addWidget(m_createFirst, 0, Qt::AlignHCenter);
    return centred(content);
}

// Stacks the app bar, the stretching body and the view bar from top to bottom. No view is created
// here: the body holds nothing but the add button until showView runs.
QWidget *TaskBoardHome::buildBoardsPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *appBar = new QWidget(page);
    appBar->setObjectName(QStringLiteral("boardAppBar"));
    appBar->setFixedHeight(50);
    global::setFillColor(appBar, global::Theme::colors().surfaceContainerLow);
    auto *bar = new QHBoxLayout(appBar);
    bar->setContentsMargins(12, 0, 8, 0);
    bar->setSpacing(12);
    m_picker = new BoardDropdown(m_container, appBar);
    bar->addWidget(m_picker);
    m_header = new BoardHeader(m_container, dueDateChoices, appBar);
    bar->addWidget(m_header, 1);
    column->addWidget(appBar);
    // The lambda copies facet, since the loop variable is gone by the time a field reports a
    // change. The ids go to the holder, and its watch then sets the selection on the fields.
    for (Facet facet : BoardHeader::facets) {
        connect(m_header->field(facet),
                &InlineMultiSelect::selectionChanged,
                this,
                [this, facet](const QStringList &ids) {
                    m_container.set(BoardHeader::filterHolder(facet), ids);
                });
    }
    connect(m_header, &BoardHeader::filterRequested, this, &TaskBoardHome::showBottomFilterSheet);

    m_body = new QWidget(page);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_body, 1);
    // A child of the body but outside its layout, so it can float over the view; eventFilter gives
    // it its place. It must exist before the filter is installed, as the filter uses it without a
    // check.
    m_addButton = new global::ShimmerAddButton(QStringLiteral("Create"), m_body);
    connect(m_addButton, &QAbstractButton::clicked, this, &TaskBoardHome::showCreateMenu);
    m_body->installEventFilter(this);

    auto *bottomBar = new QWidget(page);
    bottomBar->setObjectName(QStringLiteral("boardViewBar"));
    bottomBar->setAccessibleName(QStringLiteral("Views"));
    global::setFillColor(bottomBar, global::Theme::colors().surfaceContainer);
    auto *items = new QHBoxLayout(bottomBar);
    items->setContentsMargins(4, 4, 4, 4);
    items->setSpacing(0);
    m_viewButtons = new QButtonGroup(this);
    m_viewButtons->setExclusive(true);
    const auto &colors = global::Theme::colors();
    for (int i = 0; i < viewEntries().size(); ++i) {
        const ViewEntry &entry = viewEntries().at(i);
        auto *button = new QToolButton(bottomBar);
        button->setText(entry.label);
        button->setAccessibleName(entry.label);
        QIcon icon;
        icon.addPixmap(global::IconFont::pixmap(entry.icon, colors.onSurfaceVariant, 22),
                       QIcon::Normal,
                       QIcon::Off);
        icon.addPixmap(
            global::IconFont::pixmap(entry.icon, colors.primary, 22), QIcon::Normal, QIcon::On);
        button->setIcon(icon);
        button->setIconSize(QSize(22, 22));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(52);
        button->setStyleSheet(
            QStringLiteral("QToolButton { border: none; color: %1; } "
                           "QToolButton:checked { color: %2; font-weight: 600; }"
                           "QToolButton:focus { background: %3; border-radius: 8px; }")
                .arg(colors.onSurfaceVariant.name(),
                     colors.primary.name(),
                     colors.surfaceContainerHigh.name()));
        // The id is the position in viewEntries, and with it the index into views: button 2 is
        // Timeline and writes "timeline".
        m_viewButtons->addButton(button, i);
        items->addWidget(button);
    }
    // The checked state, not the click: an accessible toggle checks a button without one.
    connect(m_viewButtons, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        // A switch in an exclusive group reports two toggles, one for the button released and one
        // for the button checked. Only the second may write, or the old view's name would be
        // stored as well.
        if (checked)
            m_container.notifier(appStateProvider).setCurrentView(views.at(index));
    });
    column->addWidget(bottomBar);
    return page;
}

// The label keeps its last message after a later load succeeds, so the text counts only while the
// error page is shown.
QString TaskBoardHome::errorText() const
{
    return m_state == PageState::Error ? m_errorLabel->text() : QString();
}

QToolButton *TaskBoardHome::viewButton(int index) const
{
    return qobject_cast<QToolButton *>(m_viewButtons->button(index));
}

// Tests for a value before an error, so a list that holds both keeps its boards on screen instead
// of giving way to the error page. Loading is what remains when there is neither.
void TaskBoardHome::redraw()
{
    const auto list = m_container.read(boardListProvider);
    if (list.hasValue()) {
        const QList<QJsonObject> boards = list.value();
        if (boards.isEmpty()) {
            m_state = PageState::Empty;
            m_pages->setCurrentWidget(m_emptyPage);
            return;
        }
        // An empty selection takes the first board, in the holder only.
        const std::optional<QString> selected = m_container.read(selectedBoardIdProvider);
        // With boards b1 and b2 and no selection, or an empty one, the holder gets b1. A selection
        // already set is not compared with the list here.
        if (!selected || selected->isEmpty()) {
            m_container.notifier(selectedBoardIdProvider)
                .setState(textOf(boards.first(), QStringLiteral("id")));
        }
        m_state = PageState::Boards;
        m_pages->setCurrentWidget(m_boardsPage);
        return;
    }
    if (list.hasError()) {
        m_state = PageState::Error;
        m_errorLabel->setText(QStringLiteral("Error loading boards: ") + list.errorMessage());
        m_pages->setCurrentIndex(1);
        return;
    }
    m_state = PageState::Loading;
    m_pages->setCurrentWidget(m_loadingPage);
}

// A name not in views gives index -1, which max raises to 0, so the kanban view is shown. Called
// with "sprints", it gets index 5, checks that button and creates a SprintView.
void TaskBoardHome::showView(const QString &view)
{
    const int index = std::max<qsizetype>(0, views.indexOf(view));
    // Checking the button comes back through idToggled, which sets the same view name again; an
    // unknown name is replaced by "kanban" this way, unless that button was checked already. A
    // button already checked emits nothing, which ends the round trip.
    if (QAbstractButton *button = m_viewButtons->button(int(index)))
        button->setChecked(true);
    const QString name = viewEntries().at(int(index)).widgetName;
    // Keeps the existing view when the same name arrives again. The QPointer is null on the first
    // call and after the view was destroyed elsewhere, and both cases go on to create one.
    if (m_view && m_shownView == name)
        return;
    // The old view goes before the new one is made, so two never share the body; whatever state it
    // held itself is lost with it.
    delete m_view;
    if (name == u"KanbanView")
        m_view = new KanbanView(m_container, m_body);
    else if (name == u"TableView")
        m_view = new TableView(m_container, m_body);
    else if (name == u"TimelineView")
        m_view = new TimelineView(m_container, m_body);
    else if (name == u"CalendarView")
        m_view = new CalendarView(m_container, m_body);
    else if (name == u"ProjectView")
        m_view = new ProjectView(m_container, m_body);
    else if (name == u"SprintView")
        m_view = new SprintView(m_container, m_body);
    else
        m_view = new BoardConfigView(m_container, m_body);
    m_shownView = name;
    m_bodyLayout->addWidget(m_view);
    // A widget created later is stacked above its siblings, so the new view would cover the add
    // button without this.
    m_addButton->raise();
}

// Rebuilds the options of all six facets whichever list changed, which keeps m_options complete
// for the filter sheet. The header fields get theirs at the end.
void TaskBoardHome::refreshFacetOptions()
{
    const auto projects = m_container.read(getAllProjectsProvider);
    const auto sprints = m_container.read(getAllSprintsProvider);
    const auto labels = m_container.read(getAllLabelsProvider);
    const auto statuses = m_container.read(getAllStatusesProvider);
    const auto users = m_container.read(getAllBoardUsersProvider);
    // Loading or failed lists offer nothing.
    m_options[int(Facet::Project)] =
        projects.hasValue() ? recordOptions(projects.value()) : FacetOptions();
    m_options[int(Facet::Sprint)] =
        sprints.hasValue() ? recordOptions(sprints.value()) : FacetOptions();
    m_options[int(Facet::Label)] =
        labels.hasValue() ? objectOptions(labels.value()) : FacetOptions();
    m_options[int(Facet::Status)] =
        statuses.hasValue() ? objectOptions(statuses.value()) : FacetOptions();
    // Priorities come from no provider. Id and name are the same text, so choosing High puts
    // "High" into the filter holder.
    FacetOptions priorities;
    for (const char *priority : {"Critical", "High", "Medium", "Low"})
        priorities.append({QString::fromLatin1(priority), QString::fromLatin1(priority)});
    m_options[int(Facet::Priority)] = priorities;
    m_options[int(Facet::Assignee)] =
        users.hasValue() ? memberOptions(users.value()) : FacetOptions();
    for (Facet facet : BoardHeader::facets)
        m_header->field(facet)->setOptions(m_options[int(facet)]);
}

void TaskBoardHome::refreshFacetSelections()
{
    for (Facet facet : BoardHeader::facets)
        m_header->field(facet)->setSelectedIds(m_container.read(BoardHeader::filterHolder(facet)));
}

void TaskBoardHome::showCreateMenu()
{
    global::AppFrame *frame = global::AppFrame::of(this);
    if (!frame)
        return;
    // The callback captures the container rather than this widget, so the container must outlive
    // the sheet. The form opens over the host that the menu passes in, and a name other than the
    // four opens nothing.
    platform::ProviderContainer *scope = &m_container;
    frame->showBottomSheet(new CreateMenuBottomSheet([scope](QWidget *host, const QString &form) {
                               if (form == QLatin1String("TaskForm"))
                                   BoardDialog::openNew<TaskForm>(host, *scope, std::nullopt);
                               else if (form == QLatin1String("ProjectForm"))
                                   BoardDialog::openNew<ProjectForm>(host, *scope);
                               else if (form == QLatin1String("SprintForm"))
                                   BoardDialog::openNew<SprintForm>(host, *scope);
                               else if (form == QLatin1String("BoardForm"))
                                   BoardDialog::openNew<BoardForm>(host, *scope);
                           }),
                           this);
}

void TaskBoardHome::showBottomFilterSheet()
{
    global::AppFrame *frame = global::AppFrame::of(this);
    if (!frame)
        return;
    // The options come from the last refreshFacetOptions, so a list still loading then has none
    // here. The QPointer makes filterSheet() null once the sheet is destroyed.
    m_sheet = new BoardFilterSheet(m_container, m_options, dueDateChoices);
    frame->showBottomSheet(m_sheet, this);
}

// Show events repeat when the screen is hidden and shown again; the flag lets only the first queue
// the check. The timer has this widget as its context, so the check is dropped if the widget is
// destroyed first.
void TaskBoardHome::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_validated)
        return;
    m_validated = true;
    // Once, after the first frame.
    QTimer::singleShot(0, this, [this] { validateOrResetBoard(&m_container); });
}

// No layout places the add button, so each resize of the body moves it to its corner again. The
// event is passed on rather than consumed, so the body still gets its own resize.
bool TaskBoardHome::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::Resize) {
        m_addButton->placeInCorner();
        m_addButton->raise();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::board
