#pragma once

#include <QAbstractButton>

namespace pelorin::slot {

/// An on/off switch: a rounded track with a round thumb, drawn at a given scale; Space toggles
/// it from the keyboard.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(qreal scale = 1.0, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_scale = 1.0;
};

} // namespace pelorin::slot
