#pragma once

#include <QList>
#include <QString>

namespace pelorin::board {

/// One choice of a filter facet: the id the filter keeps and the name shown (empty when the
/// option has none).
struct FacetOption
{
    QString id;
    QString name;

    friend bool operator==(const FacetOption &, const FacetOption &) = default;
};

using FacetOptions = QList<FacetOption>;

} // namespace pelorin::board
