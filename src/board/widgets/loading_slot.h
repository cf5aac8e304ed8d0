#pragma once

#include "platform/state/async_value.h"

#include <QWidget>

class QLabel;

namespace pelorin::board {

/// The place of a field fed by a loaded list: a progress indicator while the list loads, a text
/// when it failed, else the field.
class LoadingSlot : public QWidget
{
    Q_OBJECT

public:
    LoadingSlot(QWidget *content, const QString &loadingName, QWidget *parent = nullptr);

    void showLoading();
    void showError(const QString &text);
    void showContent();
    /// The failure text shown, or empty.
    QString errorText() const;
    /// Shows the loading state or the failure (errorPrefix and its message) of value; true when
    /// value holds data, which the caller then puts in the content and shows.
    template <typename T>
    bool showUnlessData(const platform::AsyncValue<T> &value, const QString &errorPrefix)
    {
        if (value.hasError())
            showError(errorPrefix + value.errorMessage());
        else if (!value.hasValue())
            showLoading();
        return !value.hasError() && value.hasValue();
    }

private:
    void showPage(QWidget *page);

    QWidget *m_loading = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace pelorin::board
