#pragma once

#include <QAbstractButton>

namespace pelorin::global {

/// The kit's on/off switch: a rounded track with a round thumb, drawn at a given scale; Space
/// and Enter toggle it from the keyboard.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(qreal scale = 1.0, QWidget *parent = nullptr);

    /// A row of text and toggle, the switch at the end; a click on the text flips the switch,
    /// which carries the text as its accessible name.
    static QWidget *labelledRow(const QString &text, ToggleSwitch *toggle, QWidget *parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_scale = 1.0;
};

} // namespace pelorin::global
