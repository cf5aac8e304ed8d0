/*
 * Lets the user rename the selected board and add, remove and re-role its members. follow() ties
 * the tab to the selected board: it replaces the two watches, whose updates reach the widgets
 * through showBoard() and showMembers(). Edits run the other way, as coroutines that wait for the
 * encryption key, call the board service and invalidate the providers, so the watches bring the
 * stored state back. Member changes share applyMemberChange(), and failures end in failed(). Since
 * the tab can be destroyed or the board switched during a wait, the coroutines copy the board id
 * first and check a QPointer before touching the tab.
 */
#include "board_settings_tab.h"

#include "board/services/board_providers.h"
#include "board/services/board_service.h"
#include "board/widgets/board_member_delegate.h"
#include "board/widgets/board_member_list_model.h"
#include "board/widgets/chip_flow.h"
#include "board/widgets/list_state_pages.h"
#include "board/widgets/member_picker.h"
#include "core/models/user.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/member_role_menu.h"
#include "global/widgets/shimmer_add_button.h"
#include "global/widgets/theme.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace pelorin::board {

namespace {

Q_LOGGING_CATEGORY(lcSettings, "pelorin.board")

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(16);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A missing key and a value that is not a string both give an empty string, so callers need no
// check of their own.
QString textOf(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

} // namespace

BoardSettingsTab::BoardSettingsTab(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setAccessibleName(QStringLiteral("Settings"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // There are two nested sets of pages: this outer one follows the board's state and covers the
    // whole tab, while m_listPages follows the members and covers just their list. The name can
    // thus be edited while the members are still loading or have failed.
    m_pages = new ListStatePages(this);
    outer->addWidget(m_pages);

    auto *content = new QWidget(m_pages);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(heading(QStringLiteral("Board Name"), content));
    auto *nameRow = new QHBoxLayout;
    m_name = new QLineEdit(content);
    m_name->setAccessibleName(QStringLiteral("Board name"));
    m_name->setPlaceholderText(QStringLiteral("Enter board name"));
    m_save = new QPushButton(QStringLiteral("Save"), content);
    m_save->setIcon(global::IconFont::icon(QStringLiteral("content-save"), Qt::white, 18));
    global::Theme::setButtonVariant(m_save, global::Theme::ButtonVariant::Filled);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_save);
    column->addLayout(nameRow);
    column->addSpacing(8);
    column->addWidget(heading(QStringLiteral("Board Members"), content));

    auto *addRow = new QHBoxLayout;
    m_search = new MemberPicker(
        [this](QString text) -> QCoro::Task<QList<QJsonObject>> {
            return m_container.read(boardServiceProvider)->getOtherMembersUsers(std::move(text));
        },
        content);
    m_search->chipFlow()->hide();
    m_search->field()->setAccessibleName(QStringLiteral("Add Member"));
    m_search->field()->setPlaceholderText(
        QStringLiteral("Add Member: Search user by name or email"));
    m_role = new QComboBox(content);
    m_role->setAccessibleName(QStringLiteral("Role of the new member"));
    // The entry shows the readable text and carries the role's own value as its data; addMember()
    // sends the data, so the wording can change freely.
    for (const QString &role : BoardMemberListModel::roles())
        m_role->addItem(BoardMemberListModel::roleText(role), role);
    // Looked up by value instead of by a fixed number, so the default holds if the order of the
    // roles changes.
    m_role->setCurrentIndex(int(BoardMemberListModel::roles().indexOf(QStringLiteral("member"))));
    addRow->addWidget(m_search, 1, Qt::AlignTop);
    addRow->addWidget(m_role, 0, Qt::AlignTop);
    column->addLayout(addRow);

    m_listPages = new ListStatePages(content);
    m_members = new BoardMemberListModel(this);
    m_list = new QListView(m_listPages);
    m_list->setAccessibleName(QStringLiteral("Board members"));
    m_list->setModel(m_members);
    m_list->setItemDelegate(new BoardMemberDelegate(m_list));
    // The board's add button floats over the list's lower end.
    global::BottomRoom::keep(m_list, global::ShimmerAddButton::clearance);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMouseTracking(true);
    // Keys arrive at the list and mouse events at its viewport, so both are filtered.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_listPages->setContent(m_list);
    column->addWidget(m_listPages, 1);
    m_pages->setContent(content);

    connect(m_save, &QPushButton::clicked, this, [this] { rename(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { rename(); });
    // Uses the picker as a plain search field: a chosen user is taken out and added to the board
    // directly, which is why its chips are hidden. The users are copied before the picker is
    // emptied. If emptying it raises the signal again, the inner call finds no users and stops.
    connect(m_search, &MemberPicker::usersChanged, this, [this] {
        const QList<core::User> users = m_search->users();
        m_search->setUsers({});
        if (!users.isEmpty())
            addMember(users.last());
    });

    m_container.watch(
        selectedBoardIdProvider, this, [this](const std::optional<QString> &id) { follow(id); });
    // Applies the board that is already selected, without waiting for the selection to change.
    follow(m_container.read(selectedBoardIdProvider));
}

// The outer pages come first. The list's own text counts just while the content page is in front,
// since otherwise nobody can see it.
QString BoardSettingsTab::statusText() const
{
    if (!m_pages->shownText().isEmpty())
        return m_pages->shownText();
    if (m_pages->currentWidget() == m_pages->content())
        return m_listPages->shownText();
    return {};
}

// Moves the tab to another board, or to the loading page while none is selected. The old watches
// are cancelled first so that a late update of the previous board cannot reach the widgets.
void BoardSettingsTab::follow(const std::optional<QString> &boardId)
{
    const QString id = boardId.value_or(QString());
    // The id alone is not enough: at the start m_boardId is empty, and so is the id when no board
    // is selected. The inactive watch lets that first call through to show the loading page.
    if (id == m_boardId && m_boardWatch.isActive())
        return;
    // Set before showBoard() and showMembers() run, as both read the providers for m_boardId.
    m_boardId = id;
    m_boardWatch.cancel();
    m_membersWatch.cancel();
    if (id.isEmpty()) {
        m_pages->showLoading();
        return;
    }
    m_boardWatch =
        m_container.watch(singleBoardProvider(id), this, [this](const auto &) { showBoard(); });
    m_membersWatch =
        m_container.watch(boardMembersProvider(id), this, [this](const auto &) { showMembers(); });
    showBoard();
    showMembers();
}

// The loaded name goes into both the field and m_boardName, the value rename() compares with. A
// reload therefore replaces the text in the field, which also puts the stored name back after a
// failed rename.
void BoardSettingsTab::showBoard()
{
    const auto board = m_container.read(singleBoardProvider(m_boardId));
    if (board.hasValue()) {
        m_boardName = textOf(board.value(), "name");
        m_name->setText(m_boardName);
        m_pages->showContent();
    } else if (board.hasError()) {
        // The details go to the log and the user reads a general sentence, whereas showMembers()
        // displays the error text itself.
        qCWarning(lcSettings) << "Board error:" << board.errorMessage();
        m_pages->showText(QStringLiteral("Unable to load board. Please try again later."));
    } else {
        m_pages->showLoading();
    }
}

void BoardSettingsTab::showMembers()
{
    const auto members = m_container.read(boardMembersProvider(m_boardId));
    if (members.hasValue()) {
        // An empty answer is passed to the model too, so rows of the board shown before do not
        // linger behind the "No members yet" page.
        m_members->setRecords(members.value());
        if (members.value().isEmpty())
            m_listPages->showText(QStringLiteral("No members yet"));
        else
            m_listPages->showContent();
    } else if (members.hasError()) {
        m_listPages->showText(QStringLiteral("Error loading members: ") + members.errorMessage());
    } else {
        m_listPages->showLoading();
    }
}

// Reloads both the members and the board, so the tab returns to what the backend holds, whichever
// change went wrong. Callers have to make sure that the tab still exists.
void BoardSettingsTab::failed(const QString &message)
{
    qCWarning(lcSettings) << "Board settings change failed:" << message;
    m_container.invalidate(boardMembersProvider(m_boardId));
    m_container.invalidate(singleBoardProvider(m_boardId));
    global::AppFrame::showMessage(
        this, global::shownFailureText(message), global::MessageKind::Error);
}

QCoro::Task<> BoardSettingsTab::rename()
{
    const QString name = m_name->text().trimmed();
    // Spaces around the name do not count as a change: " Roadmap " for a board called "Roadmap"
    // sends nothing. An empty name is dropped in the same way, without a message.
    if (name.isEmpty() || name == m_boardName)
        co_return;
    QPointer<BoardSettingsTab> self(this);
    // Copied because m_boardId may belong to another board by the time the key has arrived; the
    // new name must go to the board it was typed for.
    const QString boardId = m_boardId;
    platform::ProviderContainer *scope = &m_container;
    try {
        co_await scope->future(global::encryptionKeyProvider);
        co_await scope->read(boardServiceProvider)->updateBoardName(boardId, name);
        // The name is held in two places, the board itself and the list of boards, so both are
        // reloaded. This happens even if the tab is gone, as only the message needs it.
        scope->invalidate(singleBoardProvider(boardId));
        scope->invalidate(boardListProvider);
        if (self)
            global::AppFrame::showMessage(self, QStringLiteral("Board name updated"));
    } catch (...) {
        if (self)
            self->failed(global::currentExceptionText());
    }
}

// The user is taken by value, since the caller's list is gone once this coroutine is first
// suspended.
QCoro::Task<> BoardSettingsTab::addMember(core::User user)
{
    // Has to be read before the box is reset on the next line, or every addition would be sent as
    // "member".
    const QString role = m_role->currentData().toString();
    // The next addition starts from "member" again.
    m_role->setCurrentIndex(int(BoardMemberListModel::roles().indexOf(QStringLiteral("member"))));
    auto send = [userId = user.id(), role](BoardService &service, QString boardId) {
        return service.addBoardMember(boardId, userId, role);
    };
    const QString done = user.name() + QStringLiteral(" added as ") + role;
    const bool applied = co_await applyMemberChange(send, done);
    // applyMemberChange() reports true only while the tab still exists, so this result also guards
    // the use of m_search after the wait. After a failure the field is left alone.
    if (applied)
        m_search->field()->clear();
}

QCoro::Task<> BoardSettingsTab::changeRole(QString memberId, QString role)
{
    auto send = [memberId, role](BoardService &service, QString boardId) {
        return service.changeMemberRole(boardId, memberId, role);
    };
    co_await applyMemberChange(send, QStringLiteral("Role updated"));
}

// The id and name come by value because the row they were read from may move or vanish while the
// question is open.
QCoro::Task<> BoardSettingsTab::removeMember(QString memberId, QString name)
{
    QPointer<BoardSettingsTab> self(this);
    const bool yes = co_await confirmDelete(
        this, QStringLiteral("Are you sure you want to remove this member from the board?"));
    // The tab may have been closed during the question; going on would call applyMemberChange() on
    // a destroyed object.
    if (!yes || !self)
        co_return;
    auto send = [memberId](BoardService &service, QString boardId) {
        return service.removeBoardMember(boardId, memberId);
    };
    co_await applyMemberChange(send, name + QStringLiteral(" removed"));
}

// The common path of adding, removing and re-roling: wait for the key, run send, reload the
// members, report. The result is true only if the change went through and the tab is still there.
// The send function is held by value, so it lasts through the waits.
QCoro::Task<bool> BoardSettingsTab::applyMemberChange(
    std::function<QCoro::Task<>(BoardService &, QString boardId)> send, QString done)
{
    QPointer<BoardSettingsTab> self(this);
    const QString boardId = m_boardId;
    platform::ProviderContainer *scope = &m_container;
    try {
        co_await scope->future(global::encryptionKeyProvider);
        // The shared pointer held in the coroutine keeps the service alive until send has
        // finished, even if the provider hands out another one meanwhile.
        const std::shared_ptr<BoardService> service = scope->read(boardServiceProvider);
        co_await send(*service, boardId);
        // Comes before the test of self, so the member list is reloaded for other watchers even
        // when this tab has been destroyed.
        scope->invalidate(boardMembersProvider(boardId));
        if (!self)
            co_return false;
        global::AppFrame::showMessage(self, done);
        co_return true;
    } catch (...) {
        if (self)
            self->failed(global::currentExceptionText());
    }
    co_return false;
}

// Passes on the dialog's own task, which yields the answer. BoardItemManager asks through it as
// well, so a change to the wording or the buttons shows there too.
QCoro::Task<bool> BoardSettingsTab::confirmDelete(QWidget *parent, QString message)
{
    return global::ConfirmDialog::ask(parent,
                                      QStringLiteral("Confirm"),
                                      std::move(message),
                                      QStringLiteral("Yes"),
                                      QStringLiteral("Cancel"));
}

void BoardSettingsTab::openRoleMenu(int row)
{
    if (row < 0 || row >= m_members->rowCount())
        return;
    const QModelIndex index = m_members->index(row);
    // Read now and captured by value, because the rows may have changed by the time a role is
    // picked; the id still names the same member.
    const QString memberId = index.data(BoardMemberListModel::IdRole).toString();
    global::MemberRoleMenu menu;
    menu.memberName = index.data(BoardMemberListModel::NameRole).toString();
    menu.current = index.data(BoardMemberListModel::MemberRoleRole).toString();
    for (const QString &role : BoardMemberListModel::roles())
        menu.roles.append({BoardMemberListModel::roleText(role), role});
    const QRect cell = BoardMemberDelegate::selectorRect(m_list->visualRect(index));
    // The cell's rectangle is in viewport coordinates, so the viewport does the mapping to the
    // screen. The menu starts at the cell's lower left corner.
    global::popupMemberRoleMenu(
        this,
        std::move(menu),
        m_list->viewport()->mapToGlobal(cell.bottomLeft()),
        [this, memberId](const QString &role) { changeRole(memberId, role); });
}

// Acts on the release over a row's role selector or delete button. Presses are not intercepted, so
// the list view handles focus and the current row itself, and anything not taken here goes on to
// it.
bool BoardSettingsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_list->indexAt(mouse->position().toPoint());
        if (index.isValid() && mouse->button() == Qt::LeftButton) {
            const QRect rect = m_list->visualRect(index);
            if (BoardMemberDelegate::selectorRect(rect).contains(mouse->position().toPoint())) {
                openRoleMenu(index.row());
                return true;
            }
            if (BoardMemberDelegate::deleteRect(rect).contains(mouse->position().toPoint())) {
                removeMember(index.data(BoardMemberListModel::IdRole).toString(),
                             index.data(BoardMemberListModel::NameRole).toString());
                return true;
            }
        }
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        // Reports the key as handled even if openRoleMenu() finds no such row and opens nothing.
        const auto openMenu = [this](int row) {
            openRoleMenu(row);
            return true;
        };
        const auto remove = [this](int row) {
            const QModelIndex index = m_members->index(row);
            removeMember(index.data(BoardMemberListModel::IdRole).toString(),
                         index.data(BoardMemberListModel::NameRole).toString());
        };
        // The shared helper decides which keys open the menu or remove the member; a key it does
        // not take keeps its usual effect in the list.
        if (global::takeMemberRowKey(
                *static_cast<QKeyEvent *>(event), m_list->currentIndex(), openMenu, remove))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::board
