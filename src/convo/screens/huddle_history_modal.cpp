/*
 * Lists past huddle calls in a dialog and offers a menu for each row. Data flows one way:
 * huddleHistoryProvider changes, render hands its state to ListStates, and a loaded list goes into
 * the model. The menu and the "Clear All" button start coroutines that await other providers and
 * do not edit the rows themselves. Mouse and keyboard both reach the menu through openMenu.
 */
#include "huddle_history_modal.h"

#include "convo/services/chat_providers.h"
#include "convo/widgets/chat_dialog.h"
#include "convo/widgets/huddle_list_model.h"
#include "convo/widgets/huddle_row_delegate.h"
#include "convo/widgets/list_states.h"
#include "global/utils/app_exception.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/popup_placement.h"
#include "global/widgets/row_controls.h"
#include "global/widgets/theme.h"
#include "meetings/screens/participant_list.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin::convo {

Q_LOGGING_CATEGORY(lcHuddles, "pelorin.chat.huddles")

using global::Theme;

HuddleHistoryModal::HuddleHistoryModal(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("huddleHistory"));
    setAccessibleName(QStringLiteral("Huddle History"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(global::IconFont::pixmap(
        QStringLiteral("phone"), Theme::colors().primary, 24, devicePixelRatioF()));
    auto *title = global::makeLabel(QStringLiteral("Huddle History"), this);
    title->setFont(Theme::font(13, QFont::DemiBold));
    header->addWidget(icon);
    header->addWidget(title, 1);
    column->addLayout(header);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("huddleList"));
    m_list->setAccessibleName(QStringLiteral("Huddle calls"));
    m_list->setToolTip(QStringLiteral("The menu key opens an entry's options"));
    m_model = new HuddleListModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new HuddleRowDelegate(m_list));
    // The view then measures one row and uses that size for the rest, so the delegate has to give
    // all rows the same height.
    m_list->setUniformItemSizes(true);
    ListStates::prepareList(m_list);
    // The rows are painted by a delegate and hold no real buttons, so the menu button is worked
    // out from HuddleRowDelegate::menuRect. The first callback accepts a point only inside that
    // rectangle, the second a menu key, and the third gives 0 over the button and -1 elsewhere.
    new global::RowControls(
        m_list,
        [this](int row, const QRect &rowRect, QPoint at) {
            if (!HuddleRowDelegate::menuRect(rowRect).contains(at))
                return false;
            openMenu(row, at);
            return true;
        },
        [this](int row, const QRect &rowRect, const QKeyEvent &key) {
            if (!global::RowControls::isMenuKey(key))
                return false;
            // The keyboard has no pointer position, so the menu opens at the middle of the row's
            // button.
            openMenu(row, HuddleRowDelegate::menuRect(rowRect).center());
            return true;
        },
        [](int, const QRect &rowRect, QPoint at) {
            return HuddleRowDelegate::menuRect(rowRect).contains(at) ? 0 : -1;
        });
    m_states = new ListStates(m_list, QStringLiteral("Loading huddles"), this);
    m_message = m_states->textLabel();
    column->addWidget(m_states, 1);

    auto *footer = new QHBoxLayout;
    m_clearAll = new QPushButton(QStringLiteral("Clear All"), this);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    Theme::setButtonVariant(m_clearAll, Theme::ButtonVariant::Tonal);
    Theme::setButtonVariant(close, Theme::ButtonVariant::Filled);
    footer->addStretch(1);
    footer->addWidget(m_clearAll);
    footer->addStretch(1);
    footer->addWidget(close);
    footer->addStretch(1);
    column->addLayout(footer);
    // The task is dropped; clearAll catches its own failures.
    connect(m_clearAll, &QPushButton::clicked, this, [this] { clearAll(); });
    connect(close, &QPushButton::clicked, this, [this] {
        // Outside a ChatDialog there is nothing to dismiss, and the button does nothing.
        if (ChatDialog *dialog = ChatDialog::of(this))
            dialog->dismiss();
    });

    // Comes last because render needs both the model and the state pages.
    m_container.watch(huddleHistoryProvider, this, [this](const auto &) { render(); });
}

// Finishes when the dialog gives its result, so a caller can await the closing. The history itself
// returns no value.
QCoro::Task<> HuddleHistoryModal::open(QWidget *origin, platform::ProviderContainer &container)
{
    ChatDialog *dialog = ChatDialog::open(
        origin, QString(), new HuddleHistoryModal(container), ChatDialog::fixedHeight(400, 400));
    co_await ChatDialog::result(dialog);
}

int HuddleHistoryModal::stateIndex() const
{
    return m_states->currentIndex();
}

// Runs at each change of the provider. ListStates gets the state, the prefix for errors and a
// callback that fills the model and supplies the notice for an empty list.
void HuddleHistoryModal::render()
{
    m_states->show(m_container.read(huddleHistoryProvider),
                   QStringLiteral("Error: "),
                   [this](const QList<HuddleCall> &calls) {
                       // Set before the emptiness check, so that an empty result also removes the
                       // rows of the previous one.
                       m_model->setRecords(calls);
                       return calls.isEmpty() ? QStringLiteral("No huddle calls") : QString();
                   });
}

// Gives back the opened menu, or null for a row outside the model. The menu deletes itself on
// closing, so the pointer must not be kept beyond that.
QMenu *HuddleHistoryModal::openMenu(int row, QPoint at)
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    // The id is copied now because popup returns at once and the list can reload while the menu is
    // open. If a call is inserted above row 2, that row becomes row 3, but the actions still mean
    // the same call.
    const QString id = m_model->recordAt(row).id();
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *participants = menu->addAction(QStringLiteral("View Participants"));
    // The data strings identify the actions independently of their visible labels.
    participants->setData(QStringLiteral("participants"));
    QAction *clearing = menu->addAction(QStringLiteral("Clear"));
    clearing->setData(QStringLiteral("clear"));
    connect(participants, &QAction::triggered, this, [this, id] { viewParticipants(id); });
    connect(clearing, &QAction::triggered, this, [this, id] { clear(id); });
    global::keepMenuInsideWindow(menu);
    // The position is relative to the list's viewport, as the row rectangles are, while popup
    // expects screen coordinates.
    menu->popup(m_list->viewport()->mapToGlobal(at));
    return menu;
}

// Takes the id by value, since the menu action's lambda that supplied it may be gone when the
// coroutine resumes.
QCoro::Task<> HuddleHistoryModal::viewParticipants(QString huddleId)
{
    try {
        co_await meetings::showParticipantsModal(this, m_container, huddleId);
    } catch (...) {
        qCWarning(lcHuddles) << "Participants:" << global::currentExceptionText();
    }
}

// Awaits the provider made for this one id. No row is removed here; the list changes when
// huddleHistoryProvider reports a new state.
QCoro::Task<> HuddleHistoryModal::clear(QString huddleId)
{
    try {
        co_await m_container.future(clearHuddleCallProvider(huddleId));
    } catch (...) {
        // A failed clear leaves the list as it was.
        qCWarning(lcHuddles) << "Clearing a huddle failed:" << global::currentExceptionText();
    }
}

// Starts at once, without asking for confirmation. A failure is logged and not shown in the
// dialog.
QCoro::Task<> HuddleHistoryModal::clearAll()
{
    try {
        co_await m_container.future(clearAllHuddleHistoryProvider);
    } catch (...) {
        qCWarning(lcHuddles) << "Clearing the huddles failed:" << global::currentExceptionText();
    }
}

} // namespace pelorin::convo
