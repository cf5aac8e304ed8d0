#pragma once

#include <QFrame>

class QVBoxLayout;

namespace pelorin::core {

/// The full-width white card that holds one group of fields of the Corvale forms.
class WorkspaceCard : public QFrame
{
    Q_OBJECT

public:
    explicit WorkspaceCard(QWidget *parent = nullptr);

    QVBoxLayout *column() const { return m_column; }

private:
    QVBoxLayout *m_column = nullptr;
};

} // namespace pelorin::core
