#include "meeting_dialog.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/signal_waiter.h"
#include "global/widgets/theme.h"
#include "meetings/widgets/meeting_sheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::meetings {

using global::Theme;

namespace {
constexpr int windowMargin = 16;
constexpr int radius = 16;
} // namespace

QRect MeetingDialog::panelGeometry(const QSize &window,
                                   double share,
                                   Height height,
                                   int contentHeight)
{
    const int width = std::max(0, std::min(maxWidth, window.width() - 2 * windowMargin));
    const int most =
        std::max(0, std::min(int(window.height() * share), window.height() - 2 * windowMargin));
    const int panelHeight = height == Height::Fill ? most : std::min(most, contentHeight);
    return QRect(
        (window.width() - width) / 2, (window.height() - panelHeight) / 2, width, panelHeight);
}

MeetingDialog::MeetingDialog(QWidget *frame,
                             QWidget *origin,
                             const QString &title,
                             QWidget *content,
                             double share,
                             Height height)
    : QWidget(frame)
    , m_content(content)
    , m_share(share)
    , m_height(height)
{
    setObjectName(QStringLiteral("meetingDialog"));
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    const auto &colors = Theme::colors();

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("meetingDialogPanel"));
    m_panel->setAutoFillBackground(true);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, colors.surface);
    m_panel->setPalette(palette);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *band = new QWidget(m_panel);
    band->setObjectName(QStringLiteral("meetingDialogHeader"));
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, colors.surfaceContainerLow);
    band->setPalette(bandPalette);
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(20, 10, 10, 10);
    m_title = global::makeLabel(title, band);
    m_title->setObjectName(QStringLiteral("meetingDialogTitle"));
    m_title->setFont(Theme::font(13, QFont::DemiBold));
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_close = new QToolButton(band);
    m_close->setObjectName(QStringLiteral("meetingDialogClose"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setAutoRaise(true);
    m_close->setIcon(global::IconFont::icon(QStringLiteral("close"), colors.onSurfaceVariant));
    m_close->setIconSize(QSize(20, 20));
    bandRow->addWidget(m_title, 1);
    bandRow->addWidget(m_close);
    column->addWidget(band);
    content->setParent(m_panel);
    column->addWidget(content, 1);

    connect(m_close, &QToolButton::clicked, this, &MeetingDialog::dismiss);
    if (origin)
        connect(origin, &QObject::destroyed, this, &MeetingDialog::dismiss);
    frame->installEventFilter(this);
    m_panel->installEventFilter(this);
    layoutPanel();
}

MeetingDialog *MeetingDialog::open(
    QWidget *origin, const QString &title, QWidget *content, double share, Height height)
{
    QWidget *frame = MeetingSheet::rootFrame(origin);
    if (!frame)
        frame = origin->window();
    auto *dialog = new MeetingDialog(frame, origin, title, content, share, height);
    dialog->show();
    dialog->raise();
    dialog->layoutPanel();
    if (!global::FocusRules::focusFirstField(dialog->panel()))
        dialog->setFocus();
    return dialog;
}

MeetingDialog *MeetingDialog::of(QWidget *widget)
{
    for (QWidget *at = widget; at; at = at->parentWidget()) {
        if (auto *dialog = qobject_cast<MeetingDialog *>(at))
            return dialog;
    }
    return nullptr;
}

void MeetingDialog::showMessage(QWidget *from, const QString &text)
{
    if (global::AppFrame *frame = MeetingSheet::rootFrame(from))
        frame->showMessage(text);
}

void MeetingDialog::dismiss()
{
    if (m_closing)
        return;
    m_closing = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

QCoro::Task<> MeetingDialog::untilClosed()
{
    if (m_closing)
        co_return;
    const bool fired = co_await global::SignalWaiter(this, &MeetingDialog::closed);
    Q_UNUSED(fired);
}

void MeetingDialog::layoutPanel()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    const int wish =
        m_panel->layout()->heightForWidth(std::min(maxWidth, width() - 2 * windowMargin));
    const int contentHeight = wish > 0 ? wish : m_panel->sizeHint().height();
    const QRect geometry = panelGeometry(size(), m_share, m_height, contentHeight);
    m_panel->setGeometry(geometry);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(geometry.size())), radius, radius);
    m_panel->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool MeetingDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        layoutPanel();
    if (event->type() == QEvent::LayoutRequest && watched == m_panel)
        layoutPanel();
    return QWidget::eventFilter(watched, event);
}

void MeetingDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

void MeetingDialog::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

void MeetingDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MeetingDialog::focusNextPrevChild(bool next)
{
    return global::FocusRules::moveFocusWithin(m_panel, next) || QWidget::focusNextPrevChild(next);
}

} // namespace pelorin::meetings
