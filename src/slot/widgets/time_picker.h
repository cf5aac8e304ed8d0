#pragma once

#include "overlay_dialog.h"

#include <QTime>

#include <functional>
#include <optional>

class QAbstractButton;
class QPushButton;
class QTimeEdit;

namespace pelorin::slot {

/// The booking module's time-of-day picker: a small modal dialog with a time field, "Cancel"
/// and "OK". Dismissing it in any way but "OK" chooses nothing.
class TimePicker : public OverlayDialog
{
    Q_OBJECT

public:
    TimePicker(QWidget *origin, QTime initial);

    /// Opens a picker over origin's window at initial and returns the chosen time, or nothing
    /// when the picker was dismissed or origin went away.
    static QCoro::Task<std::optional<QTime>> pick(QWidget *origin, QTime initial);
    /// Opens a picker over origin's window at the current time of day and hands a chosen time
    /// to onPicked, unless origin has gone by then; a dismissed picker calls nothing.
    static QCoro::Task<> pickFor(QWidget *origin, std::function<void(QTime)> onPicked);
    /// A click on button opens pickFor over origin: a chosen time goes into *time (a member of
    /// origin), then changed() runs.
    static void pickOnClick(QAbstractButton *button,
                            QWidget *origin,
                            std::optional<QTime> *time,
                            std::function<void()> changed);
    /// A time of day in the locale's short time format ("9:05 AM").
    static QString format(QTime time);

    QTimeEdit *timeEdit() const { return m_edit; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

Q_SIGNALS:
    /// Emitted when "OK" closes the picker, just before closed().
    void timeChosen(QTime time);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose();

    QTimeEdit *m_edit = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace pelorin::slot
