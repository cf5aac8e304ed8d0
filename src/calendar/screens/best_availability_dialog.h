#pragma once

#include <QDialog>

class QPushButton;

namespace pelorin::calendar {

/// "Best Availability": three fixed suggested times and "Close"; nothing is computed from the
/// calendars and nothing is applied to the event.
class BestAvailabilityDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BestAvailabilityDialog(QWidget *parent = nullptr);

    /// The fixed rows, in order.
    static QStringList rows();
    QPushButton *closeButton() const { return m_close; }

private:
    QPushButton *m_close = nullptr;
};

} // namespace pelorin::calendar
