#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;

namespace pelorin::shell {

/// The settings dialog's "Preferences" tab: the status row that opens the status selector and
/// the "Do Not Disturb" switch.
class PreferencesTab : public QWidget
{
    Q_OBJECT

public:
    explicit PreferencesTab(QWidget *parent = nullptr);

    /// Shows status in color and the switch's state.
    void showState(const QString &status, const QColor &color, bool doNotDisturb);

Q_SIGNALS:
    void statusRowClicked();
    /// The user flipped the switch.
    void doNotDisturbToggled(bool checked);

private:
    QLabel *m_statusBadge = nullptr;
    QLabel *m_statusSubtitle = nullptr;
    QAbstractButton *m_dndSwitch = nullptr;
};

} // namespace pelorin::shell
