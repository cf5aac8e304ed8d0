#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace pelorin::global {

/// The page's floating add button: a 56-pixel rounded square (radius 16) in 0xFF044895 with a
/// white plus, over which a band of white at 20 % opacity sweeps once every 2 s, endlessly,
/// from the first time it is shown. Its owner places it at the lower end corner.
class ShimmerAddButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int side = 56;
    static constexpr int margin = 16;

    explicit ShimmerAddButton(const QString &accessibleName, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {side, side}; }
    /// Moves the button to the lower right corner of its parent.
    void placeInCorner();
    /// True once the sweep has started.
    bool isShimmering() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QVariantAnimation *m_sweep = nullptr;
};

} // namespace pelorin::global
