#pragma once

class QListView;

namespace pelorin::slot {

/// The common set-up of the module's painted card lists.
class CardListView
{
public:
    /// No frame, no selection, see-through background, smooth vertical scrolling, rows as wide
    /// as the view.
    static void configure(QListView *view);
};

} // namespace pelorin::slot
