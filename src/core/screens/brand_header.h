#pragma once

#include <QPixmap>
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
    QPixmap m_logoSource;
    /// The device width the logo was last scaled to: set up and resizes ask again for the same.
    int m_logoDeviceWidth = 0;
    QLabel *m_logo = nullptr;
    QLabel *m_tagline = nullptr;
};

} // namespace pelorin::core
