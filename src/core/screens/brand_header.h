#pragma once

#include <QWidget>

class QLabel;

namespace pelorin::core {

/// The white full logo over the tagline, above the sign-in and sign-up cards.
class BrandHeader : public QWidget
{
    Q_OBJECT

public:
    explicit BrandHeader(QWidget *parent = nullptr);

    /// 250 pixels of logo and the larger tagline when wide, 200 and the smaller otherwise.
    void setWide(bool wide);

private:
    QLabel *m_logo = nullptr;
    QLabel *m_tagline = nullptr;
};

} // namespace pelorin::core
