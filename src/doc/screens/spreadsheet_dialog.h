#pragma once

#include <QDialog>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pelorin::doc {

/// The frame every spreadsheet dialog shares: a bold title, the content, and the buttons at
/// the bottom right. It is window-modal, opened with open(), and deletes itself when closed.
class SpreadsheetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SpreadsheetDialog(const QString &title, QWidget *parent = nullptr);

    /// The button with that text, or null.
    QPushButton *button(const QString &text) const;

public Q_SLOTS:
    /// Opens the dialog over its window, which dims behind it as behind every other dialog.
    void open() override;

protected:
    /// The layout the content goes into.
    QVBoxLayout *contentLayout() const { return m_content; }
    /// Adds a button at the bottom; "Cancel" and "Close" reject the dialog by themselves.
    QPushButton *addButton(const QString &text, bool primary = false);
    /// Adds an outlined text field under its caption to layout (the content when null); the
    /// field is named after the caption.
    QLineEdit *addField(const QString &caption, QVBoxLayout *layout = nullptr);

private:
    QVBoxLayout *m_content = nullptr;
    QHBoxLayout *m_buttons = nullptr;
};

} // namespace pelorin::doc
