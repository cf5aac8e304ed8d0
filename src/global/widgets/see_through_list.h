#pragma once

class QListView;

namespace pelorin::global {

/// Lets what lies under list show through it: neither the list nor its viewport fills its
/// background.
void setSeeThrough(QListView *list);

} // namespace pelorin::global
