#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace pelorin::shell::SettingsLook {

/// The accent colour of the settings dialog.
inline const QColor brandBlue(0x00, 0x32, 0xA3);

/// A glyph of the icon font as a fixed-size label that lets clicks through.
QLabel *iconLabel(const QString &name, const QColor &color, int size, QWidget *parent);
/// The look of a full-width row that acts as a button (no outline, a light hover, a rounded
/// focus ring), for the button named objectName and height pixels tall.
QString rowButtonStyle(const QString &objectName, int height);
/// The full-width "Save Changes" of the profile and of the password sheet: the kit's primary
/// button with white bold text.
void makeSaveButton(QPushButton *button);
/// page in a frameless scroll area named like the page.
QScrollArea *scrolling(QWidget *page, QWidget *parent);

} // namespace pelorin::shell::SettingsLook
