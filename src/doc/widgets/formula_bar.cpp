/*
 * Lays out the formula row and passes on what the user does as signals; it neither reads nor
 * evaluates the formula itself. Clicks on the two buttons are connected straight to signals, while
 * the field's focus is caught by an event filter. setDark restyles the bar and has paintIcons
 * redraw the icons, as their colour is part of the picture and out of the style sheet's reach.
 */
#include "doc/widgets/formula_bar.h"

#include "doc/widgets/sheet_look.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace pelorin::doc {

FormulaBar::FormulaBar(QWidget *parent)
    : QWidget(parent)
{
    // The style sheet in setDark selects by this name and the field's, so they must change
    // together.
    setObjectName(QStringLiteral("formulaBar"));
    // A QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setAccessibleName(QStringLiteral("Formula bar"));
    // The look goes on before the children are made, so each is styled once, as it is made.
    setDark(false);
    m_label = new QLabel(QStringLiteral("fx"), this);
    m_label->setTextFormat(Qt::PlainText);
    QFont bold = m_label->font();
    bold.setBold(true);
    bold.setItalic(true);
    m_label->setFont(bold);
    m_label->setFixedWidth(28);
    m_label->setAlignment(Qt::AlignCenter);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("formulaField"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(QStringLiteral("Enter formula (e.g., =SUM(A1:A10))"));
    m_field->setAccessibleName(QStringLiteral("Formula"));
    m_field->installEventFilter(this);
    m_label->setBuddy(m_field);

    m_insert = new QToolButton(this);
    m_insert->setToolTip(QStringLiteral("Insert Function"));
    m_insert->setAccessibleName(QStringLiteral("Insert Function"));
    m_insert->setAutoRaise(true);
    m_apply = new QToolButton(this);
    m_apply->setToolTip(QStringLiteral("Apply Formula"));
    m_apply->setAccessibleName(QStringLiteral("Apply Formula"));
    m_apply->setAutoRaise(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);
    layout->addWidget(m_label);
    // The stretch gives the field all the spare width.
    layout->addWidget(m_field, 1);
    layout->addWidget(m_insert);
    layout->addWidget(m_apply);

    connect(m_insert, &QToolButton::clicked, this, &FormulaBar::insertFunctionRequested);
    connect(m_apply, &QToolButton::clicked, this, &FormulaBar::applyRequested);
    // The call made through setDark above came before the buttons existed and drew nothing, so the
    // icons are set here.
    paintIcons();
}

void FormulaBar::setDark(bool dark)
{
    // m_dark starts as false, so without m_themed the constructor's setDark(false) would count as
    // no change and leave the bar unstyled.
    if (m_themed && dark == m_dark)
        return;
    m_themed = true;
    m_dark = dark;
    paintIcons();
    setStyleSheet(QStringLiteral("#formulaBar { background: %1; border-bottom: 1px solid %2; }"
                                 "#formulaBar QLabel { color: %3; }"
                                 "#formulaField { background: %1; color: %3; border: none; }")
                      .arg(dark ? QStringLiteral("#2C2C2C") : QStringLiteral("#FFFFFF"),
                           SheetLook::border(dark).name(),
                           SheetLook::text(dark).name()));
}

void FormulaBar::paintIcons()
{
    // Null while the constructor applies the first look. Both buttons are made before the next
    // call, so testing one is enough.
    if (!m_insert)
        return;
    const QColor icon =
        m_dark ? QColor(global::Theme::Shade::grey200) : QColor(global::Theme::Shade::grey800);
    // Drawn on a worker at the size the buttons paint them, until the bar is shown.
    global::IconFont::drawAhead({{QStringLiteral("function"), icon, m_insert->iconSize().width()},
                                 {QStringLiteral("check"), icon, m_apply->iconSize().width()}});
    m_insert->setIcon(global::IconFont::icon(QStringLiteral("function"), icon, 20));
    m_apply->setIcon(global::IconFont::icon(QStringLiteral("check"), icon, 20));
}

bool FormulaBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusIn)
        Q_EMIT fieldFocused();
    // The focus event is only observed: it still goes on to the field, which needs it to show its
    // cursor.
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::doc
