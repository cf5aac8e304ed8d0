/*
 * Builds a dialog as a card inside an overlay: an optional header, a body and a bottom bar stacked
 * in the one column m_column. The constructor makes the header, while setContent() or bodyLayout()
 * and bottomBar() add the other parts. open() then shows the frame, places the card, orders the
 * Tab stops and sets the focus. panelPlace() works out the card's place by feeding the measured
 * contentHeight() into the static panelGeometry(). While the dialog is visible, layout requests
 * from the card or the content make eventFilter() place the card and order the stops again.
 */
#include "panel_dialog.h"

#include "global/widgets/focus_rules.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/push_button.h"
#include "global/widgets/theme.h"
#include "page_scroll_area.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::global {

namespace {

// The height a widget wishes at a width, its contents margins included. A content that scrolls
// inside itself says in its size hint how tall all of it is.
int wishedHeight(const QWidget *widget, int width)
{
    // Wrapped text makes the height depend on the width, so a layout that knows this is asked for
    // the given width before the size hint is used.
    if (QLayout *layout = widget->layout(); layout && layout->hasHeightForWidth())
        return layout->totalHeightForWidth(width);
    return widget->hasHeightForWidth() ? widget->heightForWidth(width)
                                       : widget->sizeHint().height();
}

// The line is a filled widget one pixel high, which is why contentHeight() counts 1 for it.
QWidget *makeLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Theme::colors().outlineVariant);
    line->setPalette(palette);
    return line;
}

} // namespace

// The header, its controls and the divider are made only for a title that is not empty, so the
// other methods test these pointers before using them.
PanelDialog::PanelDialog(
    QWidget *cover, QWidget *origin, const QString &title, const Sizing &sizing, const Look &look)
    : OverlayFrame(cover, origin, QColor())
    , m_sizing(sizing)
    , m_look(look)
{
    setObjectName(QStringLiteral("panelDialog"));
    // A child that was not hidden explicitly would appear together with its parent; this one has
    // to wait for open().
    hide();
    if (!title.isEmpty())
        setAccessibleName(title);
    QWidget *card = panel();
    card->setObjectName(QStringLiteral("panelDialogPanel"));
    if (!title.isEmpty())
        card->setAccessibleName(title);
    m_column = new QVBoxLayout(card);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    if (!title.isEmpty()) {
        m_header = new QWidget(card);
        m_header->setObjectName(QStringLiteral("panelDialogHeader"));
        m_header->setMinimumHeight(headerHeight);
        m_headerRow = new QHBoxLayout(m_header);
        m_headerRow->setContentsMargins(12, 8, 12, 8);
        m_headerRow->setSpacing(4);
        m_back = makeIconToolButton(QStringLiteral("Back"), QStringLiteral("arrow-left"), m_header);
        m_back->setObjectName(QStringLiteral("panelDialogBack"));
        m_back->hide();
        connect(m_back, &QToolButton::clicked, this, &PanelDialog::backRequested);
        m_title = makeLabel(title, m_header, true);
        m_title->setObjectName(QStringLiteral("panelDialogTitle"));
        m_title->setFont(Theme::font(15, QFont::Bold));
        m_title->setContentsMargins(12, 0, 0, 0);
        m_close = makeIconToolButton(QStringLiteral("Close"), QStringLiteral("close"), m_header);
        m_close->setObjectName(QStringLiteral("panelDialogClose"));
        connect(m_close, &QToolButton::clicked, this, &PanelDialog::dismiss);
        // The side of the close control is settled here, and applyLook() does not move it.
        if (m_look.closeFirst)
            m_headerRow->addWidget(m_close);
        m_headerRow->addWidget(m_back);
        m_headerRow->addWidget(m_title, 1);
        if (!m_look.closeFirst)
            m_headerRow->addWidget(m_close);
        m_column->addWidget(m_header);
        m_divider = makeLine(card);
        m_column->addWidget(m_divider);
    }
    card->installEventFilter(this);
    applyLook();
    layoutPanel();
}

// The width is chosen first, then the height, and centredPanel() places the result. In a window
// 1000 by 800 the default sizing gives a width of 600 and at most 720 (0.9 of 800) in height, so a
// content of 300 gets 300 and one of 900 gets 720.
QRect PanelDialog::panelGeometry(const QSize &window, const Sizing &sizing, int contentHeight)
{
    if (sizing.fullWindow)
        return QRect(QPoint(0, 0), window);
    const bool narrow = sizing.narrowBelow > 0 && window.width() < sizing.narrowBelow;
    int width = 0;
    if (narrow)
        width = int(window.width() * sizing.narrowShare);
    else if (sizing.widthShare > 0)
        width = int(window.width() * sizing.widthShare);
    else
        width = sizing.maxWidth > 0 ? sizing.maxWidth : window.width();
    // maxWidth caps a share only when widthShare is set: 0.5 of 1000 is 500, cut to 400 by a
    // maxWidth of 400. A narrow width without widthShare is not capped.
    if (sizing.widthShare > 0 && sizing.maxWidth > 0)
        width = std::min(width, sizing.maxWidth);
    // Applied after the cap, so minWidth wins over a smaller maxWidth.
    width = std::max(width, sizing.minWidth);
    int most = int(window.height() * sizing.heightShare);
    if (sizing.maxHeight > 0)
        most = std::min(most, sizing.maxHeight);
    const int height = sizing.fillHeight ? most : std::min(most, contentHeight);
    const int m = narrow && sizing.narrowMargin >= 0 ? sizing.narrowMargin : sizing.margin;
    return centredPanel(window, QSize(width, height), QMargins(m, m, m, m));
}

void PanelDialog::setContent(QWidget *content, bool scrolls, const QMargins &padding)
{
    // The body is set once. bodyLayout() calls this method too, so a dialog uses one way or the
    // other.
    Q_ASSERT(!m_content);
    m_content = content;
    // A content that keeps its own margins is left as it is.
    if (!padding.isNull())
        content->setContentsMargins(padding);
    const int at = m_footer ? m_column->indexOf(m_footer) : m_column->count();
    if (scrolls) {
        m_scroll = makePageScrollArea(panel(), PageGround::SeeThrough);
        m_scroll->setObjectName(QStringLiteral("panelDialogBody"));
        m_scroll->setWidget(content);
        // setWidget() turns background filling on; the panel's fill must show through.
        content->setAutoFillBackground(false);
        // The stretch of 1 gives the body the spare height, while the header and the footer have
        // none.
        m_column->insertWidget(at, m_scroll, 1);
    } else {
        content->setParent(panel());
        m_column->insertWidget(at, content, 1);
    }
    // A content in a scroll area is laid out apart from the card's column, so its own layout
    // requests are watched besides the card's.
    content->installEventFilter(this);
    layoutPanel();
}

QVBoxLayout *PanelDialog::bodyLayout()
{
    if (!m_bodyLayout) {
        auto *body = new QWidget;
        m_bodyLayout = new QVBoxLayout(body);
        // The padding goes on the widget in setContent(); margins on the layout would be added to
        // it.
        m_bodyLayout->setContentsMargins(0, 0, 0, 0);
        m_bodyLayout->setSpacing(16);
        setContent(body, true, QMargins(24, 16, 18, 16));
    }
    return m_bodyLayout;
}

QHBoxLayout *PanelDialog::bottomBar()
{
    if (!m_bottomBar) {
        m_column->addWidget(makeLine(panel()));
        m_footer = new QWidget(panel());
        m_footer->setObjectName(QStringLiteral("panelDialogFooter"));
        m_bottomBar = new QHBoxLayout(m_footer);
        m_bottomBar->setContentsMargins(24, 12, 24, 16);
        m_bottomBar->setSpacing(16);
        m_bottomBar->addStretch(1);
        m_column->addWidget(m_footer);
    }
    return m_bottomBar;
}

QPushButton *PanelDialog::addCancelButton()
{
    QPushButton *cancel =
        makePushButton(QStringLiteral("Cancel"), Theme::ButtonVariant::Text, panel());
    connect(cancel, &QPushButton::clicked, this, &PanelDialog::dismiss);
    // Buttons stand in the order of the calls, so Cancel is left of the primary button when it is
    // added first.
    bottomBar()->addWidget(cancel);
    return cancel;
}

QPushButton *PanelDialog::addPrimaryButton(const QString &text)
{
    QPushButton *primary = makePushButton(text, Theme::ButtonVariant::Filled, panel());
    primary->setDefault(true);
    bottomBar()->addWidget(primary);
    return primary;
}

void PanelDialog::addHeaderButton(QAbstractButton *button)
{
    // Without a header the button is left untouched, neither given a parent nor shown.
    if (!m_header)
        return;
    button->setParent(m_header);
    // In the order added, after the title and before a trailing close control.
    const int at = m_look.closeFirst ? m_headerRow->count() : m_headerRow->indexOf(m_close);
    // With a trailing close control the row is back, title, close, so the first button goes in at
    // 2 and moves close to 3, where the next one goes in.
    m_headerRow->insertWidget(at, button);
    // setParent() hides a widget, so it has to be shown again.
    button->show();
}

void PanelDialog::setBackVisible(bool visible)
{
    if (m_back)
        m_back->setVisible(visible);
}

void PanelDialog::setLook(const Look &look)
{
    m_look = look;
    applyLook();
    // The divider's visibility counts in contentHeight(), so a new look can change the panel's
    // height.
    layoutPanel();
}

void PanelDialog::applyLook()
{
    // paintEvent() works out the same radius for the fill; the two must stay in step.
    setPanelRadius(m_sizing.fullWindow ? 0 : m_look.radius);
    if (m_header) {
        // Without a valid headerFill the header paints no background and the panel's fill shows
        // through.
        const bool band = m_look.headerFill.isValid();
        m_header->setAutoFillBackground(band);
        if (band) {
            QPalette palette = m_header->palette();
            palette.setColor(QPalette::Window, m_look.headerFill);
            m_header->setPalette(palette);
        }
    }
    if (m_divider)
        m_divider->setVisible(m_look.headerDivider);
    update();
}

void PanelDialog::open()
{
    // Room a form's body does not need goes below its fields, not into them.
    if (m_bodyLayout)
        m_bodyLayout->addStretch(1);
    showOnTop();
    // Shown, the content has its final fonts and margins: place the panel for them.
    layoutPanel();
    orderTabs();
    // The content is tried first, then the whole panel. If neither takes the focus, the frame
    // itself does, so that key presses still reach the dialog.
    if (!(m_content && FocusRules::focusFirstField(m_content))
        && !FocusRules::focusFirstField(panel()))
        setFocus(Qt::PopupFocusReason);
}

void PanelDialog::orderTabs()
{
    // Tab goes through the panel as it reads, whatever order the controls were made in (a
    // header button the content adds, choices that load after the buttons): the header's line
    // (with a content's field drawn beside it), the content line by line (where it scrolls,
    // as laid out, not as scrolled), then the bottom bar's buttons in their row.
    const auto isStop = [this](QWidget *widget) {
        return widget && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()
               && widget->isVisibleTo(this);
    };
    const auto rowStops = [&isStop](QLayout *row) {
        QList<QWidget *> stops;
        // A null row gives an empty list, and the bar's leading stretch has no widget, which
        // isStop() rejects.
        for (int at = 0; row && at < row->count(); ++at) {
            if (QWidget *widget = row->itemAt(at)->widget(); isStop(widget))
                stops.append(widget);
        }
        return stops;
    };
    using FocusRules::laidOutIn;
    using FocusRules::Place;
    // Places on the header's line are in the dialog's coordinates and those of the body in the
    // content's. The two lists are sorted apart and never compared.
    QList<Place> headerLine;
    for (QWidget *stop : m_header ? FocusRules::tabStops(m_header) : QList<QWidget *>())
        headerLine.append({stop, QRect(stop->mapTo(this, QPoint(0, 0)), stop->size())});
    // A missing or hidden header leaves this invalid, and then all of the content's stops go to
    // the body.
    const QRect header = m_header && m_header->isVisible()
                             ? QRect(m_header->mapTo(this, QPoint(0, 0)), m_header->size())
                             : QRect();
    QList<Place> body;
    if (m_content) {
        for (QWidget *stop : FocusRules::tabStops(m_content)) {
            const QRect inPanel = laidOutIn(stop, this);
            // The stop's centre decides: with a header from y 100 to 155, a field centred at 128
            // joins its line and one centred at 190 goes to the body.
            if (header.isValid() && inPanel.center().y() >= header.top()
                && inPanel.center().y() <= header.bottom())
                headerLine.append({stop, inPanel});
            else
                body.append({stop, laidOutIn(stop, m_content)});
        }
    }
    // Stops with the same left edge keep the order in which they were collected.
    std::stable_sort(headerLine.begin(), headerLine.end(), [](const Place &a, const Place &b) {
        return a.rect.left() < b.rect.left();
    });
    QList<QWidget *> order;
    for (const Place &place : std::as_const(headerLine))
        order.append(place.widget);
    order += FocusRules::readingOrder(body);
    order += rowStops(m_bottomBar);
    // Links each stop to the one before it; with fewer than two stops nothing changes.
    for (qsizetype at = 1; at < order.size(); ++at)
        setTabOrder(order.at(at - 1), order.at(at));
}

bool PanelDialog::focusNextPrevChild(bool next)
{
    // Ordered again as the dialog shows now: a part laid out again inside the content (a form's
    // own scroll area taking its height) sends the frame no notice.
    orderTabs();
    return OverlayFrame::focusNextPrevChild(next);
}

int PanelDialog::contentHeight(int panelWidth) const
{
    int height = 0;
    if (m_header)
        height += wishedHeight(m_header, panelWidth);
    // isHidden() is asked because isVisible() is also false for each child of a dialog not yet
    // shown, and the height is needed before that.
    if (m_divider && !m_divider->isHidden())
        height += 1;
    if (m_content)
        height += wishedHeight(m_content, panelWidth);
    // The 1 is for the line above the footer.
    if (m_footer)
        height += wishedHeight(m_footer, panelWidth) + 1;
    return height;
}

QRect PanelDialog::panelPlace() const
{
    // The content's height depends on the panel's width, so a first pass with the largest possible
    // height finds the width and the second uses the height measured at it.
    const QRect first = panelGeometry(size(), m_sizing, QWIDGETSIZE_MAX);
    return panelGeometry(size(), m_sizing, contentHeight(first.width()));
}

void PanelDialog::paintEvent(QPaintEvent *event)
{
    // The base paints first so that the fill lies on top of it; the card's children are painted
    // after their parent and so appear above the fill.
    OverlayFrame::paintEvent(event);
    // The panel is see-through: its rounded fill is drawn here, smoothed at the corners.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_look.fill.isValid() ? m_look.fill : Theme::colors().surface);
    const int radius = m_sizing.fullWindow ? 0 : m_look.radius;
    painter.drawRoundedRect(QRectF(panel()->geometry()), radius, radius);
}

bool PanelDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A body that grows or shrinks (a list loaded, a message line) moves the panel's edges.
    if (event->type() == QEvent::LayoutRequest && (watched == panel() || watched == m_content)
        && isVisible()) {
        layoutPanel();
        orderTabs();
    }
    // The event is only observed here and still goes on to the base class.
    return OverlayFrame::eventFilter(watched, event);
}

} // namespace pelorin::global
