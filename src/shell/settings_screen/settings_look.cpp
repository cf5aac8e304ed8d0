/*
 * Gives widgets of the settings screens a common look, through helpers that keep no state. Some
 * create a widget or return a style sheet, while the others restyle a widget handed in. Colours
 * are written into the style sheets as fixed values at the time of the call, and setting a sheet
 * replaces the one the widget had before.
 */
#include "settings_look.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/page_scroll_area.h"
#include "global/widgets/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace pelorin::shell::SettingsLook {

// Without a parent the pixmap is made for a pixel ratio of 1. The label ignores the mouse, so an
// icon laid on a button leaves the clicks to it.
QLabel *iconLabel(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(
        global::IconFont::pixmap(name, color, size, parent ? parent->devicePixelRatioF() : 1));
    label->setFixedSize(size, size);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// objectName must be the name of the button that gets the style, or no rule matches. The height
// fills both min-height and max-height, which fixes it: "statusRow" and 60 give a row held at 60px
// for QPushButton#statusRow.
QString rowButtonStyle(const QString &objectName, int height)
{
    return QStringLiteral("QPushButton#%1 { border: none; border-radius: 12px; padding: 0px;"
                          " background: transparent; min-height: %2px; max-height: %2px; }"
                          "QPushButton#%1:hover { background: %3; }"
                          "QPushButton#%1:focus { border: 2px solid %4; }")
        .arg(objectName)
        .arg(height)
        .arg(rowHover.name(), brandBlue.name());
}

void makeSaveButton(QPushButton *button)
{
    button->setFont(global::Theme::brandFont(15));
    global::Theme::setButtonVariant(button, global::Theme::ButtonVariant::Filled, true);
}

// The rule has no selector, so it also reaches the strip's children unless their own style sets a
// background.
void makeTabStrip(QWidget *strip)
{
    strip->setStyleSheet(
        QStringLiteral("background: %1;").arg(QColor(global::Theme::Shade::grey200).name()));
}

void makeCloseButton(QPushButton *button)
{
    button->setFixedSize(36, 36);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 16px;"
                                         " padding: 0px; background: transparent; }"
                                         "QPushButton:hover { background: %1; }"
                                         "QPushButton:focus { border: 2px solid %2; }")
                              .arg(QColor(global::Theme::Shade::grey200).name(), brandBlue.name()));
}

// Focus changes only the border's colour, not its width, so the text does not shift.
void makeField(QLineEdit *field)
{
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1;"
                                        " border-radius: 10px; padding: 8px; background: white; }"
                                        "QLineEdit:focus { border-color: %2; }")
                             .arg(fieldBorder.name(), brandBlue.name()));
}

void makeSignOutButton(QPushButton *button)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2;"
                                         " border: none; border-radius: 10px; }")
                              .arg(QColor(global::Theme::Shade::red50).name(),
                                   QColor(global::Theme::Shade::red700).name()));
}

// The area takes ownership of page. The page's accessible name is copied here once, so it must be
// set before the call, as PreferencesTab does in its constructor.
QScrollArea *scrolling(QWidget *page, QWidget *parent)
{
    auto *area = global::makePageScrollArea(parent);
    // A page narrower than its fields scrolls sideways too.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setAccessibleName(page->accessibleName());
    area->setWidget(page);
    return area;
}

} // namespace pelorin::shell::SettingsLook
