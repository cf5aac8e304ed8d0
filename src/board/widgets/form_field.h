#pragma once

#include <QWidget>

class QLabel;

namespace pelorin::board {

/// A field of a board form: a caption above the control and a line for its check message under
/// it ("Required field"), kept empty while the field passes.
class FormField : public QWidget
{
    Q_OBJECT

public:
    FormField(const QString &caption, QWidget *control, QWidget *parent = nullptr);

    /// Shows message under the control in the error colour; the empty text hides it.
    void setError(const QString &message);
    QString error() const;
    /// Whether the control (a line or text edit) holds text; shows "Required field" when not,
    /// else clears the message.
    bool checkFilled();
    QWidget *control() const { return m_control; }

private:
    QWidget *m_control = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace pelorin::board
