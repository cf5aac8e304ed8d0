/*
 * Builds a fixed-width scrolling column with a section for each category of
 * ConnectorCategory::palette() and a tile for each of its items. The constructor stacks the
 * sections; buildConnectorCategory makes each one and records its tiles in m_tiles, the list that
 * tile() searches. Taps and drops pass straight from the tiles' signals to the palette's own, so a
 * listener needs to connect to the palette alone.
 */
#include "connector_palette.h"

#include "connector_tile.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QLabel>

namespace pelorin::workflow {

ConnectorPalette::ConnectorPalette(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("connectorPalette"));
    setAccessibleName(tr("Palette"));
    setFixedWidth(panelWidth);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setStyleSheet(QStringLiteral("QScrollArea#connectorPalette { background: white; }"));

    // content starts without a parent; setWidget below hands it to the scroll area, which then
    // deletes it.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("connectorPaletteContent"));
    content->setStyleSheet(QStringLiteral("#connectorPaletteContent { background: white; }"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 17, 16);
    layout->setSpacing(20);
    for (const ConnectorCategory &category : ConnectorCategory::palette())
        layout->addWidget(buildConnectorCategory(category));
    // The stretch takes the spare height, so a short list stays at the top instead of spreading
    // out.
    layout->addStretch(1);
    setWidget(content);
}

// Compares titles exactly, case included; of two equal titles, the one earlier in the palette
// wins.
ConnectorTile *ConnectorPalette::tile(const QString &title) const
{
    for (ConnectorTile *tile : m_tiles) {
        if (tile->item().title == title)
            return tile;
    }
    return nullptr;
}

QWidget *ConnectorPalette::buildConnectorCategory(const ConnectorCategory &category)
{
    auto *section = new QWidget;
    section->setAccessibleName(category.title);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *icon = new QLabel;
    icon->setPixmap(global::IconFont::pixmap(
        category.iconName, QColor(global::Theme::Shade::grey800), 20, devicePixelRatioF()));
    header->addWidget(icon);
    auto *title = global::makeLabel(category.title);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    header->addWidget(title, 1);
    layout->addLayout(header);

    for (const ConnectorItem &item : category.items) {
        auto *tile = new ConnectorTile(item);
        connect(tile, &ConnectorTile::tapped, this, &ConnectorPalette::tapped);
        connect(tile, &ConnectorTile::dropped, this, &ConnectorPalette::dropped);
        layout->addWidget(tile);
        // The layout makes section the tile's parent, so m_tiles holds pointers it does not own.
        m_tiles.append(tile);
    }
    return section;
}

} // namespace pelorin::workflow
