#pragma once

#include <QFrame>

class QLabel;

namespace pelorin::meetings {

/// A 150 by 80 card of the insights page: an icon in the primary colour beside a value in bold
/// over its grey label.
class StatCard : public QFrame
{
    Q_OBJECT

public:
    static constexpr QSize size{150, 80};

    StatCard(const QString &icon,
             const QString &label,
             const QString &value,
             QWidget *parent = nullptr);

    QLabel *valueLabel() const { return m_value; }
    QLabel *captionLabel() const { return m_label; }

private:
    QLabel *m_value = nullptr;
    QLabel *m_label = nullptr;
};

} // namespace pelorin::meetings
