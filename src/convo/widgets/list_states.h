#pragma once

#include "global/utils/app_exception.h"
#include "platform/state/async_value.h"

#include <QStackedWidget>

class QLabel;
class QListView;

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
    /// Shows a loaded value: the progress bar while it first loads, errorPrefix and the error
    /// on failure, else what onValue(value) returns: an empty text shows the list, another
    /// text stands in its place.
    template <typename T, typename OnValue>
    void show(const platform::AsyncValue<T> &state, const QString &errorPrefix, OnValue onValue)
    {
        if (state.hasValue()) {
            const QString text = onValue(state.value());
            if (text.isEmpty())
                showContent();
            else
                showText(text);
        } else if (state.hasError()) {
            showText(errorPrefix + global::shownFailureText(state.errorMessage()));
        } else {
            showLoading();
        }
    }

    /// What every painted chat list shares: no frame, no sideways scroll bar, hover, no
    /// selection.
    static void prepareList(QListView *list);
    QLabel *textLabel() const { return m_text; }

private:
    QLabel *m_text = nullptr;
};

} // namespace pelorin::convo
