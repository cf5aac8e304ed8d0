#pragma once

#include <QWidget>

class QPushButton;

namespace pelorin::board {

/// The create menu the board home's add button opens in a bottom sheet: "New Task",
/// "New Project", "New Sprint" and "New Board". A row closes the sheet, then opens its form
/// in a dialog.
class CreateMenuBottomSheet : public QWidget
{
    Q_OBJECT

public:
    explicit CreateMenuBottomSheet(QWidget *parent = nullptr);

    /// The row whose title is title, or null.
    QPushButton *row(const QString &title) const;

Q_SIGNALS:
    /// A row was chosen and the sheet closed; formName names the form opened ("TaskForm").
    void formOpened(const QString &formName);
};

} // namespace pelorin::board
