#pragma once

#include <QColor>
#include <QWidget>

namespace pelorin::doc {

/// One card of the documents home's quick-access row: a gradient, an icon, a title and a count
/// of files. It opens nothing.
class QuickAccessCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cardWidth = 160;

    QuickAccessCard(const QString &title,
                    const QString &count,
                    const QString &icon,
                    QRgb from,
                    QRgb to,
                    QWidget *parent = nullptr);

    QSize sizeHint() const override { return {cardWidth, 124}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_count;
    QString m_icon;
    QColor m_from;
    QColor m_to;
};

} // namespace pelorin::doc
