#include "settings_look.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace pelorin::shell::SettingsLook {

QLabel *iconLabel(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(
        global::IconFont::pixmap(name, color, size, parent ? parent->devicePixelRatioF() : 1));
    label->setFixedSize(size, size);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QString rowButtonStyle(const QString &objectName, int height)
{
    return QStringLiteral("QPushButton#%1 { border: none; border-radius: 12px; padding: 0px;"
                          " background: transparent; min-height: %2px; max-height: %2px; }"
                          "QPushButton#%1:hover { background: #F1F3F8; }"
                          "QPushButton#%1:focus { border: 2px solid #0032A3; }")
        .arg(objectName)
        .arg(height);
}

void makeSaveButton(QPushButton *button)
{
    button->setFont(global::Theme::brandFont(15));
    global::Theme::setButtonVariant(button, global::Theme::ButtonVariant::Filled, true);
}

QScrollArea *scrolling(QWidget *page, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFocusPolicy(Qt::NoFocus);
    area->setAccessibleName(page->accessibleName());
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    return area;
}

} // namespace pelorin::shell::SettingsLook
