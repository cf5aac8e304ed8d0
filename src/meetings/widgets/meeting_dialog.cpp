#include "meeting_dialog.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "meetings/widgets/meeting_sheet.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::meetings {

using global::Theme;

namespace {
constexpr int windowMargin = 16;
constexpr int radius = 16;
const QColor scrim(0, 0, 0, 110);
} // namespace

QRect MeetingDialog::panelGeometry(const QSize &window,
                                   double share,
                                   Height height,
                                   int contentHeight)
{
    if (height == Height::Page)
        return QRect(QPoint(0, 0), window);
    const int most = int(window.height() * share);
    const int wish = height == Height::Fill ? most : std::min(most, contentHeight);
    return centredPanel(window,
                        QSize(maxWidth, wish),
                        QMargins(windowMargin, windowMargin, windowMargin, windowMargin));
}

MeetingDialog::MeetingDialog(QWidget *frame,
                             QWidget *origin,
                             const QString &title,
                             QWidget *content,
                             double share,
                             Height height)
    : OverlayFrame(frame, origin, scrim)
    , m_content(content)
    , m_share(share)
    , m_height(height)
{
    setObjectName(QStringLiteral("meetingDialog"));
    setAccessibleName(title);
    setPanelRadius(height == Height::Page ? 0 : radius);
    const auto &colors = Theme::colors();

    QWidget *card = panel();
    card->setObjectName(QStringLiteral("meetingDialogPanel"));
    card->setAutoFillBackground(true);
    QPalette palette = card->palette();
    palette.setColor(QPalette::Window, colors.surface);
    card->setPalette(palette);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *band = new QWidget(card);
    band->setObjectName(QStringLiteral("meetingDialogHeader"));
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, colors.surfaceContainerLow);
    band->setPalette(bandPalette);
    auto *bandRow = new QHBoxLayout(band);
    m_bandRow = bandRow;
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
    // A page closes from its leading edge, a dialog from the trailing one.
    if (height == Height::Page)
        bandRow->addWidget(m_close);
    bandRow->addWidget(m_title, 1);
    if (height != Height::Page)
        bandRow->addWidget(m_close);
    column->addWidget(band);
    content->setParent(card);
    column->addWidget(content, 1);

    connect(m_close, &QToolButton::clicked, this, &MeetingDialog::dismiss);
    // The panel follows its content's height as the content grows or shrinks.
    card->installEventFilter(this);
    layoutPanel();
}

MeetingDialog *MeetingDialog::open(
    QWidget *origin, const QString &title, QWidget *content, double share, Height height)
{
    QWidget *frame = MeetingSheet::rootFrame(origin);
    if (!frame)
        frame = origin->window();
    auto *dialog = new MeetingDialog(frame, origin, title, content, share, height);
    dialog->showOnTop();
    // Shown, the content has its final fonts and margins: place the panel for them.
    dialog->layoutPanel();
    if (!global::FocusRules::focusFirstField(dialog->panel()))
        dialog->setFocus();
    return dialog;
}

void MeetingDialog::addHeaderButton(QAbstractButton *button)
{
    button->setParent(m_title->parentWidget());
    const int close = m_bandRow->indexOf(m_close);
    // A dialog keeps its close button last; a page has it first.
    m_bandRow->insertWidget(m_height == Height::Page ? m_bandRow->count() : close, button);
    button->show();
}

void MeetingDialog::showMessage(QWidget *from, const QString &text)
{
    if (global::AppFrame *frame = MeetingSheet::rootFrame(from))
        frame->showMessage(text);
}

QRect MeetingDialog::panelPlace() const
{
    const int wish =
        panel()->layout()->heightForWidth(std::min(maxWidth, width() - 2 * windowMargin));
    const int contentHeight = wish > 0 ? wish : panel()->sizeHint().height();
    return panelGeometry(size(), m_share, m_height, contentHeight);
}

bool MeetingDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && watched == panel())
        layoutPanel();
    return OverlayFrame::eventFilter(watched, event);
}

} // namespace pelorin::meetings
