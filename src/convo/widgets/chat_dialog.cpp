#include "chat_dialog.h"

#include "global/widgets/breakpoints.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::convo {

namespace {
constexpr int radius = 16;
constexpr int windowMargin = 8;
const QColor scrim(0, 0, 0, 110);
} // namespace

ChatDialog::ChatDialog(QWidget *origin, const QString &title, QWidget *content, Placement placement)
    : OverlayFrame(origin->window(), origin, scrim)
    , m_content(content)
    , m_placement(std::move(placement))
{
    setObjectName(QStringLiteral("chatDialog"));
    setAccessibleName(title.isEmpty() ? content->accessibleName() : title);
    setPanelRadius(radius);
    const auto &colors = global::Theme::colors();
    QWidget *card = panel();
    card->setObjectName(QStringLiteral("chatDialogPanel"));
    card->setAutoFillBackground(true);
    QPalette palette = card->palette();
    palette.setColor(QPalette::Window, colors.surface);
    card->setPalette(palette);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!title.isEmpty()) {
        auto *band = new QWidget(card);
        band->setObjectName(QStringLiteral("chatDialogHeader"));
        auto *row = new QHBoxLayout(band);
        row->setContentsMargins(20, 10, 10, 6);
        auto *label = global::makeLabel(title, band);
        label->setFont(global::Theme::font(13, QFont::DemiBold));
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(label, 1);
        m_close = new QToolButton(band);
        m_close->setAccessibleName(QStringLiteral("Close"));
        m_close->setToolTip(QStringLiteral("Close"));
        m_close->setIcon(global::IconFont::icon(QStringLiteral("close"), colors.onSurface, 20));
        m_close->setAutoRaise(true);
        m_close->setCursor(Qt::PointingHandCursor);
        row->addWidget(m_close);
        connect(m_close, &QToolButton::clicked, this, &ChatDialog::dismiss);
        column->addWidget(band);
    }
    content->setParent(card);
    column->addWidget(content, 1);
    card->installEventFilter(this);
}

ChatDialog *
ChatDialog::open(QWidget *origin, const QString &title, QWidget *content, Placement placement)
{
    auto *dialog = new ChatDialog(origin, title, content, std::move(placement));
    dialog->showOnTop();
    dialog->layoutPanel();
    if (!global::FocusRules::focusFirstField(dialog->panel()))
        dialog->setFocus();
    return dialog;
}

QCoro::Task<std::optional<Chat>> ChatDialog::result(ChatDialog *dialog)
{
    if (!dialog)
        co_return std::nullopt;
    auto shared = std::make_shared<std::optional<Chat>>();
    connect(dialog, &ChatDialog::closed, dialog, [dialog, shared] { *shared = dialog->m_result; });
    co_await dialog->untilClosed();
    co_return *shared;
}

ChatDialog::Placement ChatDialog::capped(int maxWidth, double narrowShare, double heightShare)
{
    return [maxWidth, narrowShare, heightShare](const QSize &window, int contentHeight) {
        const int width = window.width() < maxWidth ? int(window.width() * narrowShare) : maxWidth;
        const int height = std::min(int(window.height() * heightShare), contentHeight);
        return centredPanel(window,
                            QSize(width, height),
                            QMargins(windowMargin, windowMargin, windowMargin, windowMargin));
    };
}

ChatDialog::Placement ChatDialog::fixedHeight(int maxWidth, int height)
{
    return [maxWidth, height](const QSize &window, int) {
        const bool wide =
            global::Breakpoints::isAtLeast(window.width(), global::Breakpoints::wider);
        const int width = wide ? maxWidth : window.width();
        return centredPanel(window,
                            QSize(width, height),
                            QMargins(windowMargin, windowMargin, windowMargin, windowMargin));
    };
}

void ChatDialog::finish(const Chat &chat)
{
    m_result = chat;
    dismiss();
}

QRect ChatDialog::panelPlace() const
{
    const QRect first = m_placement(size(), QWIDGETSIZE_MAX);
    QLayout *layout = panel()->layout();
    const int wish = layout && layout->hasHeightForWidth() ? layout->heightForWidth(first.width())
                                                           : panel()->sizeHint().height();
    return m_placement(size(), wish > 0 ? wish : panel()->sizeHint().height());
}

bool ChatDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && watched == panel())
        layoutPanel();
    return OverlayFrame::eventFilter(watched, event);
}

} // namespace pelorin::convo
