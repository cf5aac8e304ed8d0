/*
 * Derives the look of the mail screens from the shared theme: fixed shades for colours, its font
 * list as fallback. Nothing is stored; apply() builds on font(), and makeAppBarRow() takes its
 * border colour from divider().
 */
#include "mail_look.h"

#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QWidget>

namespace pelorin::mail {

QColor MailLook::blue()
{
    return QColor(global::Theme::Shade::blue500);
}

QColor MailLook::darkBlue()
{
    return QColor(global::Theme::Shade::blue900);
}

QColor MailLook::paleBlue()
{
    return QColor(global::Theme::Shade::blue50);
}

QColor MailLook::lightBlue()
{
    return QColor(global::Theme::Shade::blue200);
}

QColor MailLook::grey()
{
    return QColor(global::Theme::Shade::grey600);
}

QColor MailLook::lightGrey()
{
    return QColor(global::Theme::Shade::grey200);
}

QColor MailLook::divider()
{
    return QColor(global::Theme::Shade::grey300);
}

QColor MailLook::danger()
{
    return QColor(global::Theme::Shade::red700);
}

QFont MailLook::font(int pixelSize, QFont::Weight weight)
{
    QFont f;
    // Qt tries the families in order, so the theme's fonts serve only where Inter is not installed
    // or lacks a glyph.
    f.setFamilies(QStringList{QStringLiteral("Inter")} + global::Theme::fontFamilies());
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

void MailLook::apply(QWidget *widget)
{
    widget->setFont(font(14));
    using Shade = global::Theme::Shade;
    widget->setStyleSheet(QStringLiteral(R"(
QPushButton[variant="filled"] { background: %1; color: white; border: none; }
QPushButton[variant="filled"]:hover { background: %2; }
QPushButton[variant="filled"]:pressed { background: %3; }
QPushButton[variant="text"] { color: %3; }
QPushButton[variant="outlined"] { color: %3; }
QLineEdit:focus, QPlainTextEdit:focus { border-color: %1; }
)")
                              .arg(QColor(Shade::blue500).name(),
                                   QColor(Shade::blue600).name(),
                                   QColor(Shade::blue700).name()));
}

QHBoxLayout *MailLook::makeAppBarRow(QWidget *bar, int height)
{
    // A plain QWidget paints no style sheet background without this attribute.
    bar->setAttribute(Qt::WA_StyledBackground, true);
    // The object name is read once, here, so it must be set before the call and stay the same; the
    // id selector keeps the border off the bar's children.
    bar->setStyleSheet(QStringLiteral("#%1 { background: white; border-bottom: 1px solid %2; }")
                           .arg(bar->objectName(), divider().name()));
    bar->setFixedHeight(height);
    // Installs the row as the bar's layout, so the bar must not have one yet.
    auto *row = new QHBoxLayout(bar);
    row->setSpacing(8);
    return row;
}

} // namespace pelorin::mail
