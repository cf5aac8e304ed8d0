#pragma once

#include "corvale_entry.h"

#include <QAbstractButton>
#include <QImage>

namespace pelorin::shell {

/// One round entry of the Corvale switcher: a red mark for a pending deletion, else the logo,
/// else the initials on grey; the current entry sits on a larger white disc.
class CorvaleBadge : public QAbstractButton
{
    Q_OBJECT

public:
    CorvaleBadge(const CorvaleEntry &entry, bool isCurrent, QWidget *parent = nullptr);

    const CorvaleEntry &entry() const { return m_entry; }
    bool isCurrent() const { return m_isCurrent; }
    /// Whether a loaded logo is drawn.
    bool hasPicture() const { return !m_picture.isNull(); }

    QSize sizeHint() const override { return {44, 44}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CorvaleEntry m_entry;
    bool m_isCurrent;
    QImage m_picture;
};

} // namespace pelorin::shell
