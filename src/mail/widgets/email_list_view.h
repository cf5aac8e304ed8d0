#pragma once

#include <QListView>

namespace pelorin::global {
class PlainLabel;
}

namespace pelorin::mail {

/// The message list: rows painted by EmailListDelegate, "No emails found." in grey while the
/// model is empty, and one activation signal for a click, Enter or Space.
class EmailListView : public QListView
{
    Q_OBJECT

public:
    explicit EmailListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    /// The centred text shown while no message passes the filter.
    global::PlainLabel *emptyLabel() const { return m_empty; }

Q_SIGNALS:
    /// A message row was clicked or activated from the keyboard.
    void emailActivated(const QModelIndex &index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateEmptyText();

    global::PlainLabel *m_empty = nullptr;
};

} // namespace pelorin::mail
