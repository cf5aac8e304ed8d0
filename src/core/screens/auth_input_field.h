#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace pelorin::global {
class PlainLabel;
}

namespace pelorin::core {

/// One field of an account card: a filled box with a leading icon and the label as hint, an eye
/// button on password fields, and an error line under the box.
class AuthInputField : public QWidget
{
    Q_OBJECT

public:
    /// Light grey boxes on the white card; translucent boxes with white text on the dark card.
    enum class Look { Light, Dark };

    AuthInputField(const QString &iconName,
                   const QString &label,
                   bool isPassword,
                   Look look,
                   QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QString text() const;
    QLineEdit *lineEdit() const { return m_edit; }
    /// The eye button of a password field, else null.
    QToolButton *visibilityButton() const { return m_eye; }
    /// Whether the text is drawn as dots.
    bool isTextHidden() const;
    /// Shows or hides a password field's text.
    void setTextHidden(bool hidden);

    /// Shows message under the box; an empty message removes it.
    void setError(const QString &message);
    /// The message under the box, or an empty text.
    QString error() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateBoxStyle();
    void updateEye();
    void updateTextFont();

    QString m_label;
    Look m_look;
    bool m_isPassword;
    bool m_hidden = true;
    QFrame *m_box = nullptr;
    QLabel *m_icon = nullptr;
    QLineEdit *m_edit = nullptr;
    QToolButton *m_eye = nullptr;
    global::PlainLabel *m_error = nullptr;
};

} // namespace pelorin::core
