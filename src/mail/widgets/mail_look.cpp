#include "mail_look.h"

#include "global/widgets/theme.h"

#include <QWidget>

namespace pelorin::mail {

QColor MailLook::blue()
{
    return QColor(0x21, 0x96, 0xF3);
}

QColor MailLook::darkBlue()
{
    return QColor(0x0D, 0x47, 0xA1);
}

QColor MailLook::paleBlue()
{
    return QColor(0xE3, 0xF2, 0xFD);
}

QColor MailLook::lightBlue()
{
    return QColor(0x90, 0xCA, 0xF9);
}

QColor MailLook::grey()
{
    return QColor(0x75, 0x75, 0x75);
}

QColor MailLook::lightGrey()
{
    return QColor(0xEE, 0xEE, 0xEE);
}

QColor MailLook::divider()
{
    return QColor(0xE0, 0xE0, 0xE0);
}

QColor MailLook::danger()
{
    return QColor(0xD3, 0x2F, 0x2F);
}

QFont MailLook::font(int pixelSize, QFont::Weight weight)
{
    QFont f;
    f.setFamilies(QStringList{QStringLiteral("Inter")} + global::Theme::fontFamilies());
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

void MailLook::apply(QWidget *widget)
{
    widget->setFont(font(14));
    widget->setStyleSheet(QStringLiteral(R"(
QPushButton[variant="filled"] { background: #2196F3; color: white; border: none; }
QPushButton[variant="filled"]:hover { background: #1E88E5; }
QPushButton[variant="filled"]:pressed { background: #1976D2; }
QPushButton[variant="text"] { color: #1976D2; }
QPushButton[variant="outlined"] { color: #1976D2; }
QLineEdit:focus, QPlainTextEdit:focus { border-color: #2196F3; }
)"));
}

} // namespace pelorin::mail
