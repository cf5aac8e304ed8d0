#pragma once

#include <QAbstractButton>

class QPushButton;

namespace pelorin::meetings {

/// A round button in the meetings accent colour with its icon in the centre and its label under
/// it; compact below a window width of 600 (56-pixel circle, 24-pixel icon, 10-pixel label),
/// else 80, 30 and 12.
class MeetingActionButton : public QAbstractButton
{
    Q_OBJECT

public:
    MeetingActionButton(const QString &icon, const QString &label, QWidget *parent = nullptr);

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    int circleDiameter() const { return m_compact ? 56 : 80; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    bool m_compact = false;
};

/// Marks a filled button of the module in the meetings accent colour, white on #0032A3.
void applyMeetingAccent(QPushButton *button);

} // namespace pelorin::meetings
