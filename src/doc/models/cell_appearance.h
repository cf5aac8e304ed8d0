#pragma once

#include <QColor>
#include <QString>
#include <Qt>

namespace pelorin::doc {

/// How the grid draws one cell: its text, colour, weight, slant and alignment.
struct CellAppearance
{
    QString text;
    QColor color;
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace pelorin::doc
