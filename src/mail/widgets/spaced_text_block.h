#pragma once

#include <QWidget>

class QTextLayout;

namespace pelorin::mail {

/// Plain text wrapped to the widget's width with a line height that is a multiple of the
/// font's (QLabel has no line height).
class SpacedTextBlock : public QWidget
{
    Q_OBJECT

public:
    SpacedTextBlock(const QString &text, qreal lineHeight, QWidget *parent = nullptr);

    QString text() const { return m_text; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    /// Lays the text out at width into layout; returns the height used.
    qreal layOut(QTextLayout &layout, int width) const;

    QString m_text;
    qreal m_lineHeight;
};

} // namespace pelorin::mail
