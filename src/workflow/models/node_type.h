#pragma once

namespace pelorin::workflow {

/// The kind of a node; the order is the value's index, which picks colours and icons.
enum class NodeType { Trigger = 0, Action = 1, Condition = 2 };

} // namespace pelorin::workflow
