#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace pelorin::shell::SettingsLook {

/// The accent colour of the settings dialog.
inline const QColor brandBlue(0x00, 0x32, 0xA3);
/// The ground of a row button under the pointer.
inline const QColor rowHover(0xF1, 0xF3, 0xF8);
/// The outline of a profile field at rest.
inline const QColor fieldBorder(0xD0, 0xD0, 0xD0);

/// A glyph of the icon font as a fixed-size label that lets clicks through.
QLabel *iconLabel(const QString &name, const QColor &color, int size, QWidget *parent);
/// The look of a full-width row that acts as a button (no outline, a light hover, a rounded
/// focus ring), for the button named objectName and height pixels tall.
QString rowButtonStyle(const QString &objectName, int height);
/// The full-width "Save Changes" of the profile and of the password sheet: the kit's primary
/// button with white bold text.
void makeSaveButton(QPushButton *button);
/// The grey strip the tab tiles sit on.
void makeTabStrip(QWidget *strip);
/// The header's round close control: no outline, a grey hover, a ring in the accent colour.
void makeCloseButton(QPushButton *button);
/// A profile field: a light outline rounded by 10 that turns the accent colour when focused.
void makeField(QLineEdit *field);
/// The full-width sign-out bar: red text on a pale red ground.
void makeSignOutButton(QPushButton *button);
/// page in a frameless scroll area named like the page.
QScrollArea *scrolling(QWidget *page, QWidget *parent);

} // namespace pelorin::shell::SettingsLook
