#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace pelorin::board {

/// The create menu the board home's add button opens in a bottom sheet: "New Task",
/// "New Project", "New Sprint" and "New Board". A row closes the sheet, then has its form
/// opened over the frame's window.
class CreateMenuBottomSheet : public QWidget
{
    Q_OBJECT

public:
    /// Opens the form named formName ("TaskForm") over host.
    using OpenForm = std::function<void(QWidget *host, const QString &formName)>;

    explicit CreateMenuBottomSheet(OpenForm openForm, QWidget *parent = nullptr);

    /// The row whose title is title, or null.
    QAbstractButton *row(const QString &title) const;

Q_SIGNALS:
    /// A row was chosen and the sheet closed; formName names the form opened ("TaskForm").
    void formOpened(const QString &formName);
};

} // namespace pelorin::board
