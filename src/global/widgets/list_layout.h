#pragma once

class QListView;

namespace pelorin::global {

/// The two ways a painted list of items is laid out: a wrapping grid of tiles, or one column
/// of rows.
class ListLayout
{
public:
    /// Lays view out as a grid (tiles left to right, wrapping, not movable) or as rows.
    static void apply(QListView *view, bool grid);
};

} // namespace pelorin::global
