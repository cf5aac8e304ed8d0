#pragma once

#include <QList>
#include <QWidget>

namespace pelorin::board {

/// Lays chips left to right and onto further lines when the width runs out, a gap apart in
/// both directions.
class ChipFlow : public QWidget
{
    Q_OBJECT

public:
    explicit ChipFlow(int gap = 8, QWidget *parent = nullptr);

    /// Adds a chip at the end; the flow takes it as its child.
    void addChip(QWidget *chip);
    /// Deletes every chip.
    void clear();
    QList<QWidget *> chips() const { return m_chips; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    /// A chip whose size changes (its text changed) lays the chips out again.
    bool event(QEvent *event) override;

private:
    int arrange(int width, bool move) const;

    QList<QWidget *> m_chips;
    int m_gap;
};

} // namespace pelorin::board
