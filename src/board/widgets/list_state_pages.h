#pragma once

#include <QStackedWidget>
#include <QString>

class QLabel;

namespace pelorin::board {

/// The place of loaded content in a settings tab: a centred progress indicator while it loads,
/// a centred text when it failed or holds nothing, else the content.
class ListStatePages : public QStackedWidget
{
    Q_OBJECT

public:
    explicit ListStatePages(QWidget *parent = nullptr);

    /// Puts content (a list, a form) in its place; call once.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    void showLoading();
    void showText(const QString &text);
    void showContent();
    /// The text shown instead of the content, else empty.
    QString shownText() const;

private:
    QLabel *m_text = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace pelorin::board
