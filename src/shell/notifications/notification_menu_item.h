#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

class QHBoxLayout;

namespace pelorin::shell {

/// One 48-pixel entry of the notification menu: a clickable row whose content the menu lays
/// out in row(); Return, Enter and Space choose it like a click.
class NotificationMenuItem : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 48;
    static constexpr int spinnerSize = 24;

    explicit NotificationMenuItem(QWidget *parent = nullptr);

    /// The row the entry's glyph and texts go into.
    QHBoxLayout *row() const { return m_row; }
    /// Shows a small spinning circle at the start of the row.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row = nullptr;
    QVariantAnimation m_spin;
    bool m_busy = false;
};

} // namespace pelorin::shell
