#pragma once

#include "workflow/models/connector_item.h"

#include <QScrollArea>

namespace pelorin::workflow {

class ConnectorTile;

/// The builder's palette: a white panel 220 wide with a scrolling list of the three sections.
class ConnectorPalette : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 220;

    explicit ConnectorPalette(QWidget *parent = nullptr);

    /// The tile of the entry with this title, or null.
    ConnectorTile *tile(const QString &title) const;

Q_SIGNALS:
    void tapped(const pelorin::workflow::ConnectorItem &item);
    void dropped(const pelorin::workflow::ConnectorItem &item,
                 QPoint globalPointer,
                 QPoint globalTopLeft);

private:
    QWidget *buildConnectorCategory(const ConnectorCategory &category);

    QList<ConnectorTile *> m_tiles;
};

} // namespace pelorin::workflow
