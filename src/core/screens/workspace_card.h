#pragma once

#include <QFrame>

#include <utility>

class QVBoxLayout;

namespace pelorin::global {
class Chip;
}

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

/// Adds the "Public" and "Private" chips of the Corvale forms to card's column: checkable, side
/// by side in equal halves. Returns them in that order.
std::pair<global::Chip *, global::Chip *> addPrivacyChips(WorkspaceCard *card);

} // namespace pelorin::core
