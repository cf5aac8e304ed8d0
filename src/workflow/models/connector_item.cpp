/*
 * Supplies the fixed palette of connectors, grouped by category, and an icon name for each node
 * type. The palette is built anew on each call and takes its category icons from iconNameOf, so a
 * change there shows in the palette too.
 */
#include "connector_item.h"

namespace pelorin::workflow {

QList<ConnectorCategory> ConnectorCategory::palette()
{
    // The entries of a category carry the same node type that its icon is looked up with; keep the
    // two in step when adding one.
    return {
        {QStringLiteral("Triggers"),
         iconNameOf(NodeType::Trigger),
         {{QStringLiteral("File Created"), QStringLiteral("file-document"), NodeType::Trigger},
          {QStringLiteral("New Email"), QStringLiteral("email"), NodeType::Trigger},
          {QStringLiteral("Schedule"), QStringLiteral("calendar-clock"), NodeType::Trigger}}},
        {QStringLiteral("Actions"),
         iconNameOf(NodeType::Action),
         {{QStringLiteral("Send Email"), QStringLiteral("send"), NodeType::Action},
          {QStringLiteral("Create Task"),
           QStringLiteral("checkbox-marked-circle-outline"),
           NodeType::Action},
          {QStringLiteral("Post Message"), QStringLiteral("message-text"), NodeType::Action}}},
        {QStringLiteral("Conditions"),
         iconNameOf(NodeType::Condition),
         {{QStringLiteral("If-Else"), QStringLiteral("call-split"), NodeType::Condition},
          {QStringLiteral("Switch"), QStringLiteral("swap-horizontal"), NodeType::Condition},
          {QStringLiteral("Loop"), QStringLiteral("repeat"), NodeType::Condition}}},
    };
}

QString ConnectorCategory::iconNameOf(NodeType type)
{
    switch (type) {
    case NodeType::Trigger:
        return QStringLiteral("flash");
    case NodeType::Action:
        return QStringLiteral("play-circle");
    case NodeType::Condition:
        return QStringLiteral("call-split");
    }
    // Reached only by a value outside the listed cases, which gets an empty name.
    return {};
}

} // namespace pelorin::workflow
