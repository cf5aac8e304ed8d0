/*
 * Builds one checkable button per swatch and keeps their look in step with a single current
 * colour. Buttons and swatches share their index, which the marks, the lookup by name and the
 * arrow keys rely on. A click stores the colour, redraws the marks and then emits colorChanged(),
 * whereas setCurrentColor() only does the first two. An event filter on the buttons turns arrow
 * keys into focus moves, which choose nothing by themselves.
 */
#include "block_color_picker.h"

#include "global/widgets/theme.h"
#include "icon_font.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace pelorin::global {

namespace {

constexpr int kSwatchSize = 44;

} // namespace

// The swatches are fixed from here on, since buttons are made only in this constructor. At least
// one column is kept because the grid position divides by m_columns.
BlockColorPicker::BlockColorPicker(QList<Swatch> swatches,
                                   QColor current,
                                   int columns,
                                   QWidget *parent)
    : QWidget(parent)
    , m_swatches(std::move(swatches))
    , m_current(current)
    , m_columns(std::max(1, columns))
{
    setAccessibleName(QStringLiteral("Colors"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (int i = 0; i < m_swatches.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setFixedSize(kSwatchSize, kSwatchSize);
        button->setCheckable(true);
        button->setAccessibleName(m_swatches[i].name);
        button->setToolTip(m_swatches[i].name);
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(24, 24));
        // Lets eventFilter() see the arrow keys before the button handles them.
        button->installEventFilter(this);
        const QColor color = m_swatches[i].color;
        // A click toggles a checkable button first, so clicking the chosen swatch unchecks it; the
        // updateMarks() inside setCurrentColor() checks it again. The signal goes out even when
        // the colour is the same as before.
        connect(button, &QToolButton::clicked, this, [this, color]() {
            setCurrentColor(color);
            Q_EMIT colorChanged(color);
        });
        // Fills row by row: with 5 columns, swatch 7 lands in row 1, column 2, counted from 0.
        grid->addWidget(button, i / m_columns, i % m_columns);
        m_buttons.append(button);
    }
    updateMarks();
}

// The order sets the places in the grid, four rows at 5 columns, and the names are the keys
// swatchButton() looks up.
QList<BlockColorPicker::Swatch> BlockColorPicker::standardSwatches()
{
    return {{QColor(Theme::Shade::red500), QStringLiteral("Red")},
            {QColor::fromRgba(0xFFE91E63u), QStringLiteral("Pink")},
            {QColor::fromRgba(0xFF9C27B0u), QStringLiteral("Purple")},
            {QColor::fromRgba(0xFF673AB7u), QStringLiteral("Deep purple")},
            {QColor(Theme::Shade::indigo500), QStringLiteral("Indigo")},
            {QColor(Theme::Shade::blue500), QStringLiteral("Blue")},
            {QColor::fromRgba(0xFF03A9F4u), QStringLiteral("Light blue")},
            {QColor::fromRgba(0xFF00BCD4u), QStringLiteral("Cyan")},
            {QColor::fromRgba(0xFF009688u), QStringLiteral("Teal")},
            {QColor(Theme::Shade::green500), QStringLiteral("Green")},
            {QColor::fromRgba(0xFF8BC34Au), QStringLiteral("Light green")},
            {QColor::fromRgba(0xFFCDDC39u), QStringLiteral("Lime")},
            {QColor::fromRgba(0xFFFFEB3Bu), QStringLiteral("Yellow")},
            {QColor::fromRgba(0xFFFFC107u), QStringLiteral("Amber")},
            {QColor(Theme::Shade::orange500), QStringLiteral("Orange")},
            {QColor::fromRgba(0xFFFF5722u), QStringLiteral("Deep orange")},
            {QColor::fromRgba(0xFF795548u), QStringLiteral("Brown")},
            {QColor(Theme::Shade::grey500), QStringLiteral("Grey")},
            {QColor::fromRgba(0xFF607D8Bu), QStringLiteral("Blue grey")},
            {QColor::fromRgba(0xFF000000u), QStringLiteral("Black")}};
}

// Emits no signal, so an owner can set the colour from its own state without hearing it back. A
// colour that matches no swatch leaves all of them unmarked.
void BlockColorPicker::setCurrentColor(const QColor &color)
{
    m_current = color;
    updateMarks();
}

// The match is exact, including case, and the first of several equal names wins.
QToolButton *BlockColorPicker::swatchButton(const QString &name) const
{
    for (int i = 0; i < m_swatches.size(); ++i) {
        if (m_swatches[i].name == name)
            return m_buttons[i];
    }
    return nullptr;
}

void BlockColorPicker::updateMarks()
{
    for (int i = 0; i < m_swatches.size(); ++i) {
        // The check's colour turns at a lightness of 0.6: yellow 0xFFFFEB3B has about 0.62 and
        // gets a black check, amber 0xFFFFC107 about 0.51 and gets a white one.
        const QColor color = m_swatches[i].color;
        // Compares the ARGB values, alpha included. QColor's own comparison also looks at the
        // colour model, so an HSV colour would not equal its RGB twin.
        const bool chosen = color.rgba() == m_current.rgba();
        // A check in a colour that stands out on the swatch marks the chosen one.
        const QColor mark = color.lightnessF() > 0.6 ? Qt::black : Qt::white;
        QToolButton *button = m_buttons[i];
        button->setChecked(chosen);
        button->setIcon(chosen ? IconFont::icon(QStringLiteral("check"), mark, 24) : QIcon());
        button->setAccessibleDescription(chosen ? QStringLiteral("Chosen") : QString());
        // The focus rule replaces the border of either state, so on a focused swatch the check
        // alone tells that it is chosen.
        button->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border-radius: 6px; border: %2; }"
                           "QToolButton:focus { border: 2px solid palette(highlight); }")
                .arg(color.name(QColor::HexArgb),
                     chosen ? QStringLiteral("2px solid #212121")
                            : QStringLiteral("1px solid rgba(0,0,0,40)")));
    }
}

bool BlockColorPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // The cast pointer is only compared with the list, never followed, so another watched
        // object just gives -1.
        const int at = m_buttons.indexOf(static_cast<QToolButton *>(watched));
        if (at >= 0) {
            int next = at;
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Left:
                next = at - 1;
                break;
            case Qt::Key_Right:
                next = at + 1;
                break;
            case Qt::Key_Up:
                next = at - m_columns;
                break;
            case Qt::Key_Down:
                next = at + m_columns;
                break;
            default:
                // Other keys go on to the button, so Space still presses it and Tab still leaves
                // it.
                return QWidget::eventFilter(watched, event);
            }
            // Left and Right run on across row ends: with 5 columns, Right on swatch 4 goes to 5.
            // Down on swatch 17 of 20 would reach 22, so the focus stays.
            if (next >= 0 && next < m_buttons.size())
                m_buttons[next]->setFocus(Qt::TabFocusReason);
            // Arrow keys are used up even at the grid's edge, so the button does not act on them
            // as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::global
