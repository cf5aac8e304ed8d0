#pragma once

#include <QStackedWidget>

class QLabel;

namespace pelorin::convo {

/// The three faces of a loaded list: a centred progress bar while it loads, a centred text
/// (an error, or an empty list's line) and the list itself.
class ListStates : public QStackedWidget
{
    Q_OBJECT

public:
    enum Face { Loading = 0, Text = 1, Content = 2 };

    /// content becomes the third face; loadingName names the progress bar.
    ListStates(QWidget *content, const QString &loadingName, QWidget *parent = nullptr);

    void showLoading() { setCurrentIndex(Loading); }
    /// Shows text (plain) in place of the list.
    void showText(const QString &text);
    void showContent() { setCurrentIndex(Content); }
    QLabel *textLabel() const { return m_text; }

private:
    QLabel *m_text = nullptr;
};

} // namespace pelorin::convo
