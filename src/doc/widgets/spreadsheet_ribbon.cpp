#include "doc/widgets/spreadsheet_ribbon.h"

#include "doc/widgets/sheet_look.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace pelorin::doc {

namespace {

QString key(const QString &tab, const QString &label)
{
    return tab + u'/' + label;
}

QColor foreground(bool dark)
{
    return dark ? QColor(global::Theme::Shade::grey300) : QColor(global::Theme::Shade::grey800);
}

QColor titleColor(bool dark)
{
    return dark ? QColor(global::Theme::Shade::grey400) : QColor(global::Theme::Shade::grey600);
}

QColor dividerColor(bool dark)
{
    return dark ? QColor(global::Theme::Shade::grey800) : QColor(global::Theme::Shade::grey300);
}

constexpr int kDividerWidth = 3;
constexpr int kIconSize = 22;

// Room in a layout that its owner paints: a group's title, a divider between groups. Labels and
// lines cost as much to make and style as the buttons; these take the same place a label or a
// vertical line would (neither empty, so spacing falls around them the same way).
class PaintedItem : public QLayoutItem
{
public:
    PaintedItem(QSize hint, QSize maximum)
        : m_hint(hint)
        , m_maximum(maximum)
    {}
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSize() const override { return m_hint; }
    QSize maximumSize() const override { return m_maximum; }
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect &rect) override { m_rect = rect; }
    QRect geometry() const override { return m_rect; }
    bool isEmpty() const override { return false; }

private:
    QSize m_hint;
    QSize m_maximum;
    QRect m_rect;
};

// A group of buttons under its title, which it paints itself.
class RibbonGroupBox : public QWidget
{
public:
    RibbonGroupBox(const QString &title, const bool *dark, QWidget *parent)
        : QWidget(parent)
        , m_title(title)
        , m_dark(dark)
    {
        setObjectName(QStringLiteral("ribbonGroup"));
        setAccessibleName(title);
        m_font = font();
        m_font.setPointSizeF(m_font.pointSizeF() * 0.8);
        // What a one-line label of the title asks for.
        const QSize size =
            QFontMetrics(m_font)
                .boundingRect(0, 0, -1, 2000, Qt::AlignLeft | Qt::TextExpandTabs, title)
                .size();
        m_titleItem = new PaintedItem(size, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    QLayoutItem *titleItem() const { return m_titleItem; }
    int titleWidth() const { return m_titleItem->sizeHint().width(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(m_font);
        painter.setPen(QPen(titleColor(*m_dark), painter.pen().widthF()));
        painter.drawText(m_titleItem->geometry(),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs
                             | Qt::TextForceLeftToRight,
                         m_title);
    }

private:
    QString m_title;
    const bool *m_dark;
    QFont m_font;
    PaintedItem *m_titleItem = nullptr;
};

// The row of groups, which paints the lines between them.
class RibbonRow : public QWidget
{
public:
    RibbonRow(const bool *dark, QWidget *parent)
        : QWidget(parent)
        , m_dark(dark)
    {
        setObjectName(QStringLiteral("ribbonRow"));
    }

    QLayoutItem *addDivider()
    {
        auto *item =
            new PaintedItem(QSize(kDividerWidth, 0), QSize(kDividerWidth, QWIDGETSIZE_MAX));
        m_dividers.append(item);
        return item;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(dividerColor(*m_dark), 1));
        for (const PaintedItem *divider : std::as_const(m_dividers)) {
            // A one-pixel line down the middle, as a vertical frame line draws it.
            const QRect rect = divider->geometry();
            painter.setClipRect(rect);
            const QPoint top(rect.x() + rect.width() / 2, rect.y());
            painter.drawLine(top, QPoint(top.x(), top.y() + rect.height()));
        }
    }

private:
    const bool *m_dark;
    QList<const PaintedItem *> m_dividers;
};

// The ribbon's tab names: each is measured once as plain and once as selected (the only state
// its looks size differently) rather than at every relayout the bar makes while tabs are added,
// laid out and shown. A new style or font measures again.
class RibbonTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        // The bar also measures shortened texts for its minimum size: the text is the key.
        const std::pair<QString, bool> key(tabText(index), index == currentIndex());
        if (const auto found = m_sizes.constFind(key); found != m_sizes.cend())
            return *found;
        const QSize size = QTabBar::tabSizeHint(index);
        m_sizes.insert(key, size);
        return size;
    }

    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
            m_sizes.clear();
        QTabBar::changeEvent(event);
    }

private:
    mutable QHash<std::pair<QString, bool>, QSize> m_sizes;
};

} // namespace

const QList<SpreadsheetRibbon::Tab> &SpreadsheetRibbon::layout()
{
    using P = std::pair<QString, QString>;
    static const QList<Tab> tabs = {
        {QStringLiteral("Home"),
         {{QStringLiteral("Clipboard"),
           {P{QStringLiteral("Copy"), QStringLiteral("content-copy")},
            P{QStringLiteral("Paste"), QStringLiteral("content-paste")},
            P{QStringLiteral("Format Painter"), QStringLiteral("format-paint")}}},
          {QStringLiteral("Font"),
           {P{QStringLiteral("Bold"), QStringLiteral("format-bold")},
            P{QStringLiteral("Italic"), QStringLiteral("format-italic")},
            P{QStringLiteral("Underline"), QStringLiteral("format-underline")},
            P{QStringLiteral("Text Color"), QStringLiteral("palette")}}},
          {QStringLiteral("Alignment"),
           {P{QStringLiteral("Align Left"), QStringLiteral("format-align-left")},
            P{QStringLiteral("Center"), QStringLiteral("format-align-center")},
            P{QStringLiteral("Align Right"), QStringLiteral("format-align-right")}}},
          {QStringLiteral("Number"),
           {P{QStringLiteral("Currency"), QStringLiteral("currency-usd")},
            P{QStringLiteral("Percentage"), QStringLiteral("percent")},
            P{QStringLiteral("Date"), QStringLiteral("calendar")}}},
          {QStringLiteral("Cells"),
           {P{QStringLiteral("Insert Cells"), QStringLiteral("table-column-plus-after")},
            P{QStringLiteral("Delete Cells"), QStringLiteral("table-row-remove")},
            P{QStringLiteral("Format Cells"), QStringLiteral("table-edit")}}},
          {QStringLiteral("Editing"),
           {P{QStringLiteral("AutoSum"), QStringLiteral("sigma")},
            P{QStringLiteral("Sort & Filter"), QStringLiteral("sort")},
            P{QStringLiteral("Find & Select"), QStringLiteral("magnify")}}}}},
        {QStringLiteral("Insert"),
         {{QStringLiteral("Charts"),
           {P{QStringLiteral("Column Chart"), QStringLiteral("chart-bar")},
            P{QStringLiteral("Line Chart"), QStringLiteral("chart-line")},
            P{QStringLiteral("Pie Chart"), QStringLiteral("chart-pie")}}},
          {QStringLiteral("Tables"),
           {P{QStringLiteral("PivotTable"), QStringLiteral("table-large")},
            P{QStringLiteral("Table"), QStringLiteral("table")}}},
          {QStringLiteral("Illustrations"),
           {P{QStringLiteral("Pictures"), QStringLiteral("image")},
            P{QStringLiteral("Shapes"), QStringLiteral("vector-square")}}},
          {QStringLiteral("Comments"),
           {P{QStringLiteral("New Comment"), QStringLiteral("comment-plus-outline")}}}}},
        {QStringLiteral("Formulas"),
         {{QStringLiteral("Function Library"),
           {P{QStringLiteral("Insert Function"), QStringLiteral("function")},
            P{QStringLiteral("AutoSum"), QStringLiteral("sigma")},
            P{QStringLiteral("Recently Used"), QStringLiteral("history")}}},
          {QStringLiteral("Defined Names"),
           {P{QStringLiteral("Define Name"), QStringLiteral("tag-outline")},
            P{QStringLiteral("Name Manager"), QStringLiteral("tag-multiple")}}},
          {QStringLiteral("Formula Auditing"),
           {P{QStringLiteral("Show Formulas"), QStringLiteral("eye")},
            P{QStringLiteral("Hide Formulas"), QStringLiteral("eye-off")}}}}},
        {QStringLiteral("Data"),
         {{QStringLiteral("Data Tools"),
           {P{QStringLiteral("Data Validation"), QStringLiteral("check-all")},
            P{QStringLiteral("Consolidate"), QStringLiteral("database")}}},
          {QStringLiteral("Forecast"),
           {P{QStringLiteral("Forecast Sheet"), QStringLiteral("chart-timeline")},
            P{QStringLiteral("What-If Analysis"), QStringLiteral("help-circle-outline")}}}}},
        {QStringLiteral("View"),
         {{QStringLiteral("Workbook Views"),
           {P{QStringLiteral("Normal"), QStringLiteral("file-document")},
            P{QStringLiteral("Page Layout"), QStringLiteral("view-dashboard")}}},
          {QStringLiteral("Show"),
           {P{QStringLiteral("Gridlines"), QStringLiteral("grid")},
            P{QStringLiteral("Comments"), QStringLiteral("comment-outline")}}},
          {QStringLiteral("Zoom"),
           {P{QStringLiteral("Zoom In"), QStringLiteral("magnify-plus")},
            P{QStringLiteral("Zoom Out"), QStringLiteral("magnify-minus")}}},
          {QStringLiteral("Window"),
           {P{QStringLiteral("Freeze Panes"), QStringLiteral("weather-snowy")},
            P{QStringLiteral("Dark Mode"), QStringLiteral("theme-light-dark")}}}}},
    };
    return tabs;
}

SpreadsheetRibbon::SpreadsheetRibbon(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("spreadsheetRibbon"));
    setAttribute(Qt::WA_StyledBackground);
    setAccessibleName(QStringLiteral("Ribbon"));
    // The look goes on before the children are made, so each is styled once, as it is made.
    setDark(false);
    // The first tab is shown first: its icons are drawn on a worker while its panel is made.
    QList<global::IconFont::Ahead> shownIcons;
    for (const Group &group : layout().constFirst().groups) {
        for (const auto &[label, icon] : group.buttons)
            shownIcons.append({icon, foreground(m_dark), kIconSize});
    }
    global::IconFont::drawAhead(shownIcons);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_tabBar = new RibbonTabBar(this);
    m_tabBar->setAccessibleName(QStringLiteral("Ribbon tabs"));
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setDrawBase(false);
    m_panels = new QStackedWidget(this);
    m_panels->setFixedHeight(kPanelHeight);
    for (const Tab &tab : layout())
        m_tabBar->addTab(tab.title);
    m_panelOf.resize(m_tabBar->count());
    // Only the shown tab's panel is made now; the others wait until they are opened.
    m_panels->setCurrentWidget(panel(m_tabBar->currentIndex()));
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (QWidget *shown = panel(index))
            m_panels->setCurrentWidget(shown);
    });
    column->addWidget(m_tabBar);
    column->addWidget(m_panels);
}

QWidget *SpreadsheetRibbon::panel(int index)
{
    if (index < 0 || index >= m_panelOf.size())
        return nullptr;
    if (!m_panelOf.at(index)) {
        QWidget *made = buildPanel(layout().at(index));
        m_panelOf[index] = made;
        m_panels->addWidget(made);
        // Before the first show the ribbon's width is not known yet; its show fits every panel.
        if (isVisible())
            fitPanel(made);
        // A widget made later joins the end of the window's Tab chain; the panel's buttons
        // follow the tab bar, as if they had been made with it.
        QWidget *previous = m_tabBar;
        for (QToolButton *button : made->findChildren<QToolButton *>()) {
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
    }
    return m_panelOf.at(index);
}

QWidget *SpreadsheetRibbon::buildPanel(const Tab &tab)
{
    // Each part is made inside its final parent: a tree moved under a styled widget is styled
    // again, widget by widget.
    auto *scroll = new QScrollArea(m_panels);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Where the groups do not fit, the kit's thin bar reaches the rest.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAccessibleName(tab.title);
    auto *row = new RibbonRow(&m_dark, scroll->viewport());
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(8, 4, 8, 4);
    rowLayout->setSpacing(4);
    for (const Group &group : tab.groups) {
        auto *box = new RibbonGroupBox(group.title, &m_dark, row);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(6, 0, 6, 0);
        boxLayout->setSpacing(2);
        boxLayout->addItem(box->titleItem());
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(2);
        for (const auto &[label, icon] : group.buttons) {
            auto *button = new QToolButton(box);
            // "&" is shown as itself, not taken for a shortcut mark.
            button->setText(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
            button->setToolTip(label);
            button->setAccessibleName(label);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setAutoRaise(true);
            button->setIconSize(QSize(kIconSize, kIconSize));
            button->setMinimumWidth(56);
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            button->setCursor(Qt::PointingHandCursor);
            button->setIcon(global::IconFont::icon(icon, foreground(m_dark), kIconSize));
            m_buttons.insert(key(tab.title, label), button);
            m_iconNames.insert(button, icon);
            connect(button, &QToolButton::clicked, this, [this, tabTitle = tab.title, label]() {
                Q_EMIT buttonPressed(tabTitle, label);
            });
            buttons->addWidget(button);
        }
        boxLayout->addLayout(buttons);
        rowLayout->addWidget(box);
        if (&group != &tab.groups.constLast())
            rowLayout->addItem(row->addDivider());
    }
    rowLayout->addStretch(1);
    scroll->setWidget(row);
    return scroll;
}

void SpreadsheetRibbon::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPanels();
}

void SpreadsheetRibbon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitPanels();
}

void SpreadsheetRibbon::fitPanels()
{
    for (int i = 0; i < m_panels->count(); ++i)
        fitPanel(m_panels->widget(i));
}

void SpreadsheetRibbon::fitPanel(QWidget *panel)
{
    // Every tab shows each button as its icon over its whole label; a row wider than the ribbon
    // scrolls rather than dropping the labels of some groups.
    auto *scroll = qobject_cast<QScrollArea *>(panel);
    QWidget *row = scroll ? scroll->widget() : nullptr;
    if (!row)
        return;
    for (QToolButton *button : row->findChildren<QToolButton *>())
        button->setMinimumWidth(std::max(56, button->sizeHint().width()));
}

QToolButton *SpreadsheetRibbon::button(const QString &tab, const QString &label)
{
    const QList<Tab> &tabs = layout();
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        if (tabs.at(i).title == tab)
            panel(int(i));
    }
    return m_buttons.value(key(tab, label));
}

void SpreadsheetRibbon::setDark(bool dark)
{
    if (m_themed && dark == m_dark)
        return;
    m_themed = true;
    m_dark = dark;
    const QString text = foreground(dark).name();
    const QString panel = dark ? QStringLiteral("#2C2C2C") : QStringLiteral("#FAFAFA");
    const QString hover = dark ? QStringLiteral("#3A3A3A") : QStringLiteral("#E8EEF8");
    setStyleSheet(
        QStringLiteral("#spreadsheetRibbon, #spreadsheetRibbon QScrollArea, #ribbonRow,"
                       " #ribbonGroup { background: %1; }"
                       "#spreadsheetRibbon QToolButton { color: %2; border: none; padding: 2px 4px;"
                       " border-radius: 6px; font-size: 11px; }"
                       "#spreadsheetRibbon QToolButton:hover { background: %3; }"
                       "#spreadsheetRibbon QTabBar::tab { color: %2; background: transparent;"
                       " padding: 6px 14px; border: none; }"
                       "#spreadsheetRibbon QTabBar::tab:selected { border-bottom: 2px solid %4;"
                       " font-weight: 600; }")
            .arg(panel, text, hover, SheetLook::accent(dark).name()));
    paintIcons();
}

void SpreadsheetRibbon::paintIcons()
{
    for (auto it = m_iconNames.cbegin(); it != m_iconNames.cend(); ++it)
        it.key()->setIcon(global::IconFont::icon(it.value(), foreground(m_dark), kIconSize));
}

} // namespace pelorin::doc
