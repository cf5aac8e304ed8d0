/*
 * Shows a team's channels in a list next to the chosen conversation. The teams provider feeds the
 * list model, whose roles the delegate paints; a click or key press opens a conversation, and a
 * change of window width decides which panes are visible. At most one conversation widget exists
 * at a time, and it stays alive while hidden, so going back to the list does not discard it.
 * Whether a narrow window shows the list or the conversation is kept in one flag, which is also
 * updated while the window is wide.
 */
#include "chat_channels_page.h"

#include "convo/screens/chat_detail.h"
#include "convo/services/chat_providers.h"
#include "global/models/record_list_model.h"
#include "global/utils/app_exception.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/painted_row_delegate.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QStackedWidget>

namespace pelorin::convo {

namespace {

class ChannelModel : public global::RecordListModel<Chat>
{
public:
    explicit ChannelModel(QObject *parent)
        : RecordListModel([](const Chat &chat) { return chat.id(); }, parent)
    {
        // Compares exactly the fields that data() serves. A role that reads a further Chat field
        // needs that field here too, or a change in it would count as no change.
        setSame([](const Chat &a, const Chat &b) {
            return a.name() == b.name() && a.isGroup() == b.isGroup()
                   && a.isMeeting() == b.isMeeting() && a.unreadCount() == b.unreadCount();
        });
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The row check also covers an index that has outlived a shorter list.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const Chat &chat = recordAt(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return chat.name();
        case Qt::AccessibleTextRole:
            // The painted badge is invisible to a screen reader, so the count is put into words:
            // "Design" with 3 unread messages reads "Design, 3 unread".
            return chat.unreadCount() > 0
                       ? chat.name() + QStringLiteral(", ") + QString::number(chat.unreadCount())
                             + QStringLiteral(" unread")
                       : chat.name();
        case Qt::UserRole:
            // The icon name for the delegate. Group is tested first, so a channel that is both a
            // group and a meeting gets the group icon.
            return chat.isGroup()     ? QStringLiteral("account-multiple")
                   : chat.isMeeting() ? QStringLiteral("video")
                                      : QStringLiteral("account");
        case Qt::UserRole + 1:
            return qint64(chat.unreadCount());
        default:
            return {};
        }
    }
};

class ChannelDelegate : public global::PaintedRowDelegate
{
public:
    using PaintedRowDelegate::PaintedRowDelegate;

    // The height must stay the same for all rows, because the list is set to uniform item sizes
    // and may measure one row for all of them.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), 44);
    }

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        paintRowBackground(painter, option);
        const auto &colors = global::Theme::colors();
        const QRect rect = option.rect;
        // The pixmap is requested for the target's pixel density, so that the icon stays sharp on
        // a scaled display.
        const qreal ratio = painter->device()->devicePixelRatioF();
        painter->drawPixmap(
            rect.left() + 12,
            rect.center().y() - 10,
            global::IconFont::pixmap(
                index.data(Qt::UserRole).toString(), colors.onSurfaceVariant, 20, ratio));
        const qint64 unread = index.data(Qt::UserRole + 1).toLongLong();
        // The right edge left for the name, moved inward when there is a badge. In a row 280 wide
        // starting at 0, rect.right() is 279, so right is 271; a badge then starts at 247 and
        // right becomes 241. The name begins at 42, leaving 229 pixels without a badge and 199
        // with one.
        int right = rect.right() - 8;
        if (unread > 0) {
            const QString count = QString::number(unread);
            const QRect badge(right - 24, rect.center().y() - 10, 24, 20);
            // The view paints its rows with the same painter, so the pen, brush, font and
            // antialiasing set for the badge must not carry over to what is drawn next.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colors.primary);
            painter->drawRoundedRect(badge, 10, 10);
            painter->setPen(colors.onPrimary);
            painter->setFont(global::Theme::font(8.5, QFont::DemiBold));
            painter->drawText(badge, Qt::AlignCenter, count);
            painter->restore();
            right = badge.left() - 6;
        }
        drawElidedText(painter,
                       QRect(rect.left() + 42, rect.top(), right - rect.left() - 42, rect.height()),
                       index.data(Qt::DisplayRole).toString(),
                       global::Theme::font(10.5),
                       colors.onSurface);
    }
};

} // namespace

ChatChannelsPage::ChatChannelsPage(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("chatChannelsPage"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_listPane = new QWidget(this);
    m_listPane->setObjectName(QStringLiteral("channelPane"));
    auto *paneLayout = new QVBoxLayout(m_listPane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    m_status = global::makeLabel(QString(), m_listPane, true);
    m_status->setContentsMargins(12, 12, 12, 12);
    m_list = new QListView(m_listPane);
    m_list->setObjectName(QStringLiteral("channelList"));
    m_list->setAccessibleName(QStringLiteral("Channels"));
    // The list owns the model and the delegate through their parent, so both live as long as the
    // view that uses them.
    auto *model = new ChannelModel(m_list);
    m_list->setModel(model);
    m_list->setItemDelegate(new ChannelDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paneLayout->addWidget(m_status);
    paneLayout->addWidget(m_list, 1);
    m_listPane->setFixedWidth(280);
    // The selector names the pane, so the border does not spread to the label and list inside it.
    m_listPane->setStyleSheet(QStringLiteral("#channelPane { border-right: 1px solid %1; }")
                                  .arg(global::Theme::colors().outlineVariant.name()));

    m_detailPane = new QStackedWidget(this);
    layout->addWidget(m_listPane);
    layout->addWidget(m_detailPane, 1);

    // One user action may raise both clicked and activated. The second call then finds the channel
    // already open and merely shows it.
    auto open = [this, model](const QModelIndex &index) {
        if (index.isValid())
            openChannel(model->recordAt(index.row()));
    };
    connect(m_list, &QListView::clicked, this, open);
    connect(m_list, &QListView::activated, this, open);
    m_container.watch(getTeamsProvider, this, [this](const auto &) { applyTeams(); });
    updateLayoutMode();
}

// Runs on each change of the teams provider and reads the state afresh. While loading or after an
// error only the status label changes: rows from an earlier result stay in the list.
void ChatChannelsPage::applyTeams()
{
    // The cast holds because the constructor installs a ChannelModel and nothing here replaces it.
    auto *model = static_cast<ChannelModel *>(m_list->model());
    const auto state = m_container.read(getTeamsProvider);
    if (state.hasValue()) {
        model->setRecords(state.value());
        m_status->setVisible(state.value().isEmpty());
        m_status->setText(QStringLiteral("No conversations yet"));
        // The first channel opens by itself only in a wide window and only when no conversation
        // exists. In a narrow one it would cover the list before the user had chosen anything.
        if (!m_detail && !state.value().isEmpty()
            && global::Breakpoints::isAtLeast(window()->width(), global::Breakpoints::wider))
            openChannel(state.value().first());
        return;
    }
    m_status->setVisible(true);
    m_status->setText(state.hasError() ? QStringLiteral("Error: ")
                                             + global::shownFailureText(state.errorMessage())
                                       : QStringLiteral("Loading…"));
}

void ChatChannelsPage::openChannel(const Chat &chat)
{
    // Reopening the current channel keeps its widget and whatever state it holds. It only brings
    // the conversation forward, which matters in a narrow window after it was closed.
    if (m_detail && m_detail->chat().id() == chat.id()) {
        m_showingDetailNarrow = true;
        updateLayoutMode();
        return;
    }
    // The previous conversation closes before the next opens, as a keyed screen would.
    delete m_detail;
    // Deleting the old widget also took it out of the stack and cleared the QPointer, so the stack
    // holds just this one.
    m_detail = new ChatDetail(chat, m_container, m_detailPane);
    m_detailPane->addWidget(m_detail);
    m_detailPane->setCurrentWidget(m_detail);
    // Closing hides the conversation without deleting it. In a wide window both panes stay visible
    // and only the flag changes, so the list is what shows if the window is narrowed later.
    connect(m_detail, &ChatDetail::closeRequested, this, [this] {
        m_showingDetailNarrow = false;
        updateLayoutMode();
    });
    m_showingDetailNarrow = true;
    updateLayoutMode();
}

void ChatChannelsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayoutMode();
}

// Measures the window and not this widget, which may be narrower than its window. Can be called at
// any time after construction, as it derives the visibility of both panes from the width, the flag
// and whether a conversation exists.
void ChatChannelsPage::updateLayoutMode()
{
    const bool wide = global::Breakpoints::isAtLeast(window()->width(), global::Breakpoints::wider);
    if (wide) {
        m_listPane->setVisible(true);
        // setFixedWidth sets both minimum and maximum, so the narrow branch has to lift both;
        // otherwise the list would stay 280 wide when shown alone.
        m_listPane->setFixedWidth(280);
        m_detailPane->setVisible(true);
        return;
    }
    // Without an open conversation the list shows whatever the flag says, so a narrow window never
    // shows an empty detail pane. Exactly one pane is made visible.
    const bool detail = m_detail && m_showingDetailNarrow;
    m_listPane->setMaximumWidth(QWIDGETSIZE_MAX);
    m_listPane->setMinimumWidth(0);
    m_listPane->setVisible(!detail);
    m_detailPane->setVisible(detail);
}

} // namespace pelorin::convo
