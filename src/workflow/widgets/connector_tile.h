#pragma once

#include "workflow/models/connector_item.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace pelorin::workflow {

/// One palette entry: a small rounded grey box with the entry's icon and title. A click (or
/// Enter, Space) taps it; dragging it carries a copy of the tile, held where it was grabbed.
class ConnectorTile : public QWidget
{
    Q_OBJECT

public:
    explicit ConnectorTile(ConnectorItem item, QWidget *parent = nullptr);

    const ConnectorItem &item() const { return m_item; }
    QSize sizeHint() const override;

public Q_SLOTS:
    /// Taps the tile, as a click does (a screen reader's press).
    void click();

Q_SIGNALS:
    /// The tile was tapped.
    void tapped(const pelorin::workflow::ConnectorItem &item);
    /// A drag of the tile ended with the pointer at globalPointer and the tile's top-left
    /// corner at globalTopLeft.
    void dropped(const pelorin::workflow::ConnectorItem &item,
                 QPoint globalPointer,
                 QPoint globalTopLeft);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void moveGhost(QPoint globalPos);
    void removeGhost();

    ConnectorItem m_item;
    QPoint m_pressPos;
    bool m_isPressed = false;
    QPointer<QLabel> m_ghost;
};

} // namespace pelorin::workflow
