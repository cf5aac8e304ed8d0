#include "workspace_card.h"

#include <QVBoxLayout>

namespace pelorin::core {

WorkspaceCard::WorkspaceCard(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("workspaceCard"));
    setStyleSheet(QStringLiteral("QFrame#workspaceCard { background: white; border: 1px solid "
                                 "#E3E6EE; border-radius: 12px; }"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
}

} // namespace pelorin::core
