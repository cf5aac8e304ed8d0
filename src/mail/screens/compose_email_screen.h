#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace pelorin::mail {

/// The sheet in which a new message is written: "To", "Subject" and the message text, a
/// formatting row whose buttons do nothing, "Discard" and "Send". Sending only confirms with
/// "Email sent!"; nothing is created, stored or sent.
class ComposeEmailScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ComposeEmailScreen(QWidget *parent = nullptr);

    /// True when "Send" may go ahead: neither the "To" nor the "Subject" text is empty (a text
    /// of spaces counts as filled; the message text is not looked at).
    static bool canSend(const QString &to, const QString &subject);

    QLineEdit *toField() const { return m_to; }
    QLineEdit *subjectField() const { return m_subject; }
    QPlainTextEdit *messageField() const { return m_message; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *discardButton() const { return m_discard; }
    QToolButton *closeButton() const { return m_close; }

Q_SIGNALS:
    /// The sheet asked to close (close button, "Discard" or a successful send).
    void closeRequested();

private:
    void sendEmail();
    void closeSheet();

    QLineEdit *m_to = nullptr;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_discard = nullptr;
    QToolButton *m_close = nullptr;
};

} // namespace pelorin::mail
