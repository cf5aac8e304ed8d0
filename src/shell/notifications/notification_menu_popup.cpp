#include "notification_menu_popup.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "shell/notifications/notification_menu_item.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

constexpr int glyphSize = 20;
constexpr int dotSize = 8;
// Width left for the texts beside the glyph and the unread dot.
constexpr int textWidth =
    NotificationMenuPopup::menuWidth - 2 * 16 - glyphSize - dotSize - 2 * 12 - 8;

QString elided(const QLabel *label, const QString &text)
{
    return label->fontMetrics().elidedText(text, Qt::ElideRight, textWidth);
}

} // namespace

NotificationMenuPopup::NotificationMenuPopup(const NotificationState &state, QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAccessibleName(QStringLiteral("Notifications menu"));
    setObjectName(QStringLiteral("notificationMenu"));
    setFrameShape(QFrame::StyledPanel);
    const Theme::Colors &colors = Theme::colors();
    setStyleSheet(QStringLiteral("#notificationMenu { background: %1; border: 1px solid %2; }")
                      .arg(colors.surfaceContainerLowest.name(), colors.outlineVariant.name()));

    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("notificationMenuList"));
    auto *listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(0, 6, 0, 6);
    listLayout->setSpacing(0);

    for (NotificationFilter filter : notificationFilters()) {
        Choice choice;
        choice.kind = ChoiceKind::Filter;
        choice.filter = filter;
        addTextEntry(notificationFilterName(filter).toUpper(), filter == state.filter, choice);
    }
    addDivider();
    Choice markAll;
    markAll.kind = ChoiceKind::MarkAllRead;
    addTextEntry(QStringLiteral("Mark all as read"), false, markAll);
    addDivider();

    const QList<NotificationModel> items = state.filteredItems();
    if (state.isLoading) {
        NotificationMenuItem *busy = addEntry(QStringLiteral("Loading"), Choice());
        busy->setBusy(true);
        busy->setEnabled(false);
        busy->row()->addStretch(1);
    } else if (items.isEmpty()) {
        NotificationMenuItem *none = addEntry(QStringLiteral("No notifications"), Choice());
        none->setEnabled(false);
        auto *label = makeLabel(QStringLiteral("No notifications"), none);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
        none->row()->addWidget(label, 1);
    } else {
        for (const NotificationModel &notification : items)
            addNotificationEntry(notification);
    }
    listLayout->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_list);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(scroll);

    const int listHeight = m_list->sizeHint().height() + 2;
    setFixedSize(menuWidth, std::min(listHeight, maximumMenuHeight));
}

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

void NotificationMenuPopup::addTextEntry(const QString &text, bool bold, const Choice &choice)
{
    NotificationMenuItem *item = addEntry(text, choice);
    auto *label = makeLabel(text, item);
    label->setObjectName(QStringLiteral("title"));
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    item->row()->addWidget(label, 1);
}

void NotificationMenuPopup::addNotificationEntry(const NotificationModel &notification)
{
    const QString title = notification.actor + QLatin1Char(' ') + notification.verb;
    Choice choice;
    choice.kind = ChoiceKind::Notification;
    choice.notification = notification;
    NotificationMenuItem *item = addEntry(title, choice);
    item->setAccessibleDescription(notification.target);
    const Theme::Colors &colors = Theme::colors();

    auto *glyph = new QLabel(item);
    glyph->setObjectName(QStringLiteral("glyph"));
    glyph->setProperty("glyphName", glyphForVerb(notification.verb));
    glyph->setPixmap(IconFont::pixmap(
        glyphForVerb(notification.verb), colors.primary, glyphSize, devicePixelRatioF()));
    glyph->setFixedSize(glyphSize, glyphSize);
    item->row()->addWidget(glyph, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->setContentsMargins(0, 0, 0, 0);
    auto *titleLabel = makeLabel(QString(), item);
    titleLabel->setObjectName(QStringLiteral("title"));
    QFont titleFont = titleLabel->font();
    titleFont.setBold(!notification.read);
    titleLabel->setFont(titleFont);
    titleLabel->setText(elided(titleLabel, title));
    auto *targetLabel = makeLabel(QString(), item);
    targetLabel->setObjectName(QStringLiteral("target"));
    targetLabel->setText(elided(targetLabel, notification.target));
    targetLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
    texts->addWidget(titleLabel);
    texts->addWidget(targetLabel);
    item->row()->addLayout(texts, 1);

    if (!notification.read) {
        auto *dot = new QWidget(item);
        dot->setObjectName(QStringLiteral("unreadDot"));
        dot->setFixedSize(dotSize, dotSize);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                               .arg(colors.error.name())
                               .arg(dotSize / 2));
        item->row()->addWidget(dot, 0, Qt::AlignVCenter);
    }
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

NotificationMenuItem *NotificationMenuPopup::entry(const QString &text) const
{
    for (NotificationMenuItem *item : m_entries) {
        if (item->text() == text)
            return item;
    }
    return nullptr;
}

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
    QPoint position = anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height()));
    if (QScreen *screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        position.setX(
            std::clamp(position.x(), area.left(), std::max(area.left(), area.right() - width())));
        position.setY(
            std::clamp(position.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(position);
    show();
    for (NotificationMenuItem *item : std::as_const(m_entries)) {
        if (item->isEnabled()) {
            item->setFocus(Qt::PopupFocusReason);
            break;
        }
    }
}

void NotificationMenuPopup::choose(NotificationMenuItem *item)
{
    if (m_finished)
        return;
    m_choice = m_choices.value(item);
    close();
}

void NotificationMenuPopup::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished();
}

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
