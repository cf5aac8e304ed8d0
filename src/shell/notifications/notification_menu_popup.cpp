/*
 * Builds the notification menu from one snapshot of the state and reports a single choice.
 * Filters, "Mark all as read" and the placeholders are buttons mapped to prepared choices, while
 * the notifications sit in a list view below them. Every way of choosing stores the choice first
 * and then closes; hiding the popup emits finished(), after which the owner reads the choice and
 * deletes the popup. A popup is therefore used once, and a changed state needs a new one.
 */
#include "notification_menu_popup.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "shell/notifications/notification_list_model.h"
#include "shell/notifications/notification_menu_item.h"
#include "shell/notifications/notification_row_delegate.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QScreen>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

NotificationMenuPopup::NotificationMenuPopup(const NotificationState &state, QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    // The owner reads the choice after closing, so the popup must survive its own close().
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAccessibleName(QStringLiteral("Notifications menu"));
    setObjectName(QStringLiteral("notificationMenu"));
    setFrameShape(QFrame::StyledPanel);
    const Theme::Colors &colors = Theme::colors();
    setStyleSheet(QStringLiteral("#notificationMenu { background: %1; border: 1px solid %2; }")
                      .arg(colors.surfaceContainerLowest.name(), colors.outlineVariant.name()));

    m_list = new QWidget(this);
    m_list->setObjectName(QStringLiteral("notificationMenuList"));
    auto *listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(0, 6, 0, 0);
    listLayout->setSpacing(0);

    for (NotificationFilter filter : notificationFilters()) {
        Choice choice;
        choice.kind = ChoiceKind::Filter;
        choice.filter = filter;
        NotificationMenuItem *item =
            addTextEntry(notificationFilterName(filter).toUpper(), filter == state.filter, choice);
        // Bold type marks the active filter for the eye and the description for screen readers;
        // showBelow() later gives this entry the focus.
        if (filter == state.filter) {
            m_currentFilter = item;
            item->setAccessibleDescription(QStringLiteral("Current filter"));
        }
    }
    addDivider();
    Choice markAll;
    markAll.kind = ChoiceKind::MarkAllRead;
    addTextEntry(QStringLiteral("Mark all as read"), false, markAll);
    addDivider();

    const QList<NotificationModel> items = state.filteredItems();
    // Loading comes first, so an empty list that is still being fetched is not announced as "No
    // notifications". Records already held are still listed below the spinner.
    if (state.isLoading) {
        NotificationMenuItem *busy = addEntry(QStringLiteral("Loading"), Choice());
        busy->setBusy(true);
        // A disabled button emits no clicks, so the empty choice given to it cannot be picked.
        busy->setEnabled(false);
        busy->row()->addStretch(1);
    } else if (items.isEmpty()) {
        NotificationMenuItem *none = addEntry(QStringLiteral("No notifications"), Choice());
        none->setEnabled(false);
        auto *label = makeLabel(QStringLiteral("No notifications"), none);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
        none->row()->addWidget(label, 1);
    }

    m_model = new NotificationListModel(this);
    m_model->setRecords(items);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("notificationList"));
    m_view->setAccessibleName(QStringLiteral("Notifications"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new NotificationRowDelegate(m_view));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows share one height, so the view can measure a single row instead of each of them.
    m_view->setUniformItemSizes(true);
    m_view->setMouseTracking(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setCursor(Qt::PointingHandCursor);
    m_view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The popup has to see Return, Space and Up before the view uses them for its own navigation.
    m_view->installEventFilter(this);
    // An empty view is hidden so that it takes no space and no keyboard focus.
    m_view->setVisible(m_model->rowCount() > 0);
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        chooseNotification(index.row());
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_list);
    layout->addWidget(m_view, 1);

    // The 2 stands for the layout's one-pixel margins at top and bottom.
    const int top = m_list->sizeHint().height() + 2;
    const int rows = int(m_model->rowCount()) * NotificationMenuItem::rowHeight;
    // Three notifications need 3 * 48 + 6 = 150 pixels; without any, just the 6 pixels of padding
    // remain.
    const int bottom = rows > 0 ? rows + 6 : 6;
    // Beyond the maximum height the view, the one stretching part of the layout, gets less room
    // than its rows need and scrolls.
    setFixedSize(menuWidth, std::min(top + bottom, maximumMenuHeight));
}

// Registers the entry twice: in m_entries for lookup by text and in m_choices for the answer a
// click gives. The caller fills the row with visible content.
NotificationMenuItem *NotificationMenuPopup::addEntry(const QString &text, const Choice &choice)
{
    auto *item = new NotificationMenuItem(m_list);
    item->setText(text);
    item->setAccessibleName(text);
    m_list->layout()->addWidget(item);
    m_entries.append(item);
    m_choices.insert(item, choice);
    connect(item, &QAbstractButton::clicked, this, [this, item] { choose(item); });
    return item;
}

NotificationMenuItem *
NotificationMenuPopup::addTextEntry(const QString &text, bool bold, const Choice &choice)
{
    NotificationMenuItem *item = addEntry(text, choice);
    // The button does not paint its text, so a label shows it.
    auto *label = makeLabel(text, item);
    label->setObjectName(QStringLiteral("title"));
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    item->row()->addWidget(label, 1);
    return item;
}

void NotificationMenuPopup::addDivider()
{
    auto *line = new QFrame(m_list);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(Theme::colors().outlineVariant.name()));
    m_list->layout()->addWidget(line);
}

// Compares the exact text and returns the first match, or null. Filter entries were created in
// upper case and must be asked for that way.
NotificationMenuItem *NotificationMenuPopup::entry(const QString &text) const
{
    for (NotificationMenuItem *item : m_entries) {
        if (item->text() == text)
            return item;
    }
    return nullptr;
}

// The tests are case-sensitive and their order matters: "added a comment" gets the comment glyph
// because that test comes first.
QString NotificationMenuPopup::glyphForVerb(const QString &verb)
{
    if (verb.contains(QStringLiteral("comment")))
        return QStringLiteral("comment-alert-outline");
    if (verb.contains(QStringLiteral("added")))
        return QStringLiteral("account-multiple-plus");
    if (verb.contains(QStringLiteral("deadline")) || verb.contains(QStringLiteral("due")))
        return QStringLiteral("calendar-clock");
    return QStringLiteral("bell-ring-outline");
}

void NotificationMenuPopup::showBelow(QWidget *anchor)
{
    // Aligns the menu's right edge with the anchor's: a 40-pixel anchor and a 300-pixel menu would
    // give an offset of -260.
    QPoint position = anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height()));
    if (QScreen *screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // The inner max() keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. A menu wider than the screen then starts at the left edge.
        position.setX(
            std::clamp(position.x(), area.left(), std::max(area.left(), area.right() - width())));
        position.setY(
            std::clamp(position.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(position);
    show();
    // The keyboard starts on the active filter.
    if (m_currentFilter)
        m_currentFilter->setFocus(Qt::PopupFocusReason);
}

// Reads the titles back through the model, so they come in list order and with the filter applied.
QStringList NotificationMenuPopup::notificationTitles() const
{
    QStringList titles;
    for (int row = 0; row < m_model->rowCount(); ++row)
        titles.append(m_model->index(row).data(NotificationListModel::TitleRole).toString());
    return titles;
}

void NotificationMenuPopup::chooseNotification(int row)
{
    // Drops a choice made after closing, and the row -1 that eventFilter() passes when no row is
    // current.
    if (m_finished || row < 0 || row >= m_model->rowCount())
        return;
    m_choice = Choice();
    m_choice.kind = ChoiceKind::Notification;
    // Must be stored before close(), which hides the popup and so emits finished() to the waiting
    // owner.
    m_choice.notification = m_model->recordAt(row);
    close();
}

bool NotificationMenuPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int row = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            chooseNotification(row);
            return true;
        case Qt::Key_Up:
            // On the first row, or with no current row, Up leaves the list for the widget before
            // it; further down the view moves the selection itself.
            if (row <= 0) {
                focusNextPrevChild(false);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void NotificationMenuPopup::choose(NotificationMenuItem *item)
{
    // The first choice stands; clicks arriving after the popup has finished must not overwrite it.
    if (m_finished)
        return;
    m_choice = m_choices.value(item);
    close();
}

// Hiding is the common end of a choice, a click outside and Escape, so finished() is emitted here
// instead of in each path.
void NotificationMenuPopup::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    if (m_finished)
        return;
    // Set before the signal, so a slot that triggers another hide or choice cannot emit it twice.
    m_finished = true;
    Q_EMIT finished();
}

// Up and Down walk the focus chain like Shift+Tab and Tab. Other keys go to the base class, where
// Escape closes a popup.
void NotificationMenuPopup::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

} // namespace pelorin::shell
