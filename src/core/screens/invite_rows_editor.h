#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace pelorin::core {

/// The "Member N Email" rows of the Corvale forms: rows are appended at the end and removed by
/// position, every row after the first has a remove button, and each row checks itself as the
/// user types.
class InviteRowsEditor : public QWidget
{
    Q_OBJECT

public:
    /// The first row may stay empty; laterRowsRequired makes every later empty row "Required".
    explicit InviteRowsEditor(bool laterRowsRequired, QWidget *parent = nullptr);

    /// "Required", "Invalid email" or an empty text for one row's text.
    static QString checkEmail(const QString &text, bool required);
    /// True when text matches the e-mail pattern (case-sensitive, untrimmed).
    static bool isValidEmail(const QString &text);

    int rowCount() const { return m_rows.size(); }
    /// The rows' texts in row order, untrimmed.
    QStringList texts() const;
    QLineEdit *lineEdit(int row) const;
    /// The error shown under a row, or an empty text.
    QString error(int row) const;
    /// Checks every row and shows the errors; true when all pass.
    bool validate();

    void addRow();
    void removeRow(int row);
    QPushButton *addButton() const { return m_add; }

private:
    struct Row
    {
        QWidget *widget = nullptr;
        QLabel *label = nullptr;
        QLineEdit *edit = nullptr;
        QLabel *error = nullptr;
        QToolButton *remove = nullptr;
    };

    bool checkRow(int row);
    void relabel();

    bool m_laterRowsRequired;
    QList<Row> m_rows;
    QVBoxLayout *m_rowsLayout = nullptr;
    QPushButton *m_add = nullptr;
};

} // namespace pelorin::core
