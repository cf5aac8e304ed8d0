#pragma once

#include "doc/widgets/sheet_filter_proxy_model.h"

#include <QFrame>
#include <QTimer>

class QComboBox;
class QLineEdit;

namespace pelorin::doc {

/// The filter menu of one grid column: an operator and a text, applied 300 ms after the last
/// change.
class ColumnFilterPopup : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kInputDelayMs = 300;

    ColumnFilterPopup(const QString &columnTitle,
                      SheetFilterProxyModel::ColumnFilter filter,
                      QWidget *parent = nullptr);

    QComboBox *operatorBox() const { return m_operator; }
    QLineEdit *textField() const { return m_text; }

Q_SIGNALS:
    /// The filter to apply, once the input has rested for the delay.
    void filterChanged(const pelorin::doc::SheetFilterProxyModel::ColumnFilter &filter);

private:
    SheetFilterProxyModel::ColumnFilter current() const;

    QComboBox *m_operator = nullptr;
    QLineEdit *m_text = nullptr;
    QTimer m_delay;
};

} // namespace pelorin::doc
