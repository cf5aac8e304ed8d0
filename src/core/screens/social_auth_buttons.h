#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;
class QPushButton;

namespace pelorin::global {
class PlainLabel;
}

namespace pelorin::core {

/// The caption "<verb> with" and the Google, Microsoft and Apple buttons: one centred row of
/// short labels when wide, a column of full-width "<verb> with Google" buttons when narrow.
/// The buttons do nothing yet.
class SocialAuthButtons : public QWidget
{
    Q_OBJECT

public:
    /// verb is "Sign in" or "Sign up".
    explicit SocialAuthButtons(const QString &verb, QWidget *parent = nullptr);

    void setWide(bool wide);
    /// The three buttons, Google first.
    QList<QPushButton *> buttons() const { return m_buttons; }

private:
    QString m_verb;
    QList<QPushButton *> m_buttons;
    QBoxLayout *m_buttonLayout = nullptr;
    bool m_wide = true;
};

} // namespace pelorin::core
