#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace pelorin::core {

/// The frame of an account screen: the brand gradient over the whole page and a centred,
/// vertically scrolling content column that is at most `maxColumnWidth` wide when the page is
/// wide (at least 768 pixels) and takes the whole width otherwise.
class AuthScaffold : public QWidget
{
    Q_OBJECT

public:
    explicit AuthScaffold(int maxColumnWidth, QWidget *parent = nullptr);

    /// The layout of the content column, top to bottom.
    QVBoxLayout *column() const { return m_column; }
    /// The widget holding the column: made with it as their parent, the column's widgets are
    /// styled once rather than again when the column takes them.
    QWidget *columnWidget() const { return m_columnWidget; }
    /// Whether the page is at least 768 pixels wide.
    bool isWide() const { return m_wide; }

Q_SIGNALS:
    /// The page crossed the 768-pixel threshold.
    void wideChanged(bool wide);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    /// The first field takes the focus when the page shows, unless something inside has it.
    void showEvent(QShowEvent *event) override;

private:
    void applyWidth(int width);

    int m_maxColumnWidth;
    bool m_wide = true;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QWidget *m_columnWidget = nullptr;
    QVBoxLayout *m_column = nullptr;
};

} // namespace pelorin::core
