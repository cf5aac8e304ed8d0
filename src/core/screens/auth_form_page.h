#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QFrame;
class QLineEdit;
class QPushButton;

namespace pelorin::core {

class AuthScaffold;

/// The frame of the signed-out pages that ask for one thing by e-mail link ("/forgot-password"
/// and "/reset-password/…"): a dark heading, a dark card with the page's fields over a primary
/// button whose text shows the request running, and "Back to Login" under the card.
class AuthFormPage : public QWidget
{
    Q_OBJECT

public:
    /// The page's own texts.
    struct Texts
    {
        QString accessibleName;
        QString title;
        QString subtitle;
        QString action;
        /// The button's text while the request runs.
        QString busyAction;
        QString actionObjectName;
    };

protected:
    /// Styles the page and makes the heading and the card; the subclass then makes its fields
    /// as children of card() and calls finishForm.
    AuthFormPage(Texts texts, QWidget *parent);

    QFrame *card() const { return m_card; }
    /// Lays the fields out in the card with spacing between them, then the button (gap pixels
    /// more above it) and "Back to Login". The button, and Return in submitField while no
    /// request runs, call submit().
    void finishForm(const QList<QWidget *> &fields, QLineEdit *submitField, int spacing, int gap);
    /// Disables the button and shows the busy text while a request runs.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    /// Runs the page's request.
    virtual void submit() = 0;

private:
    void setWide(bool wide);

    Texts m_texts;
    AuthScaffold *m_scaffold = nullptr;
    QFrame *m_card = nullptr;
    QPushButton *m_action = nullptr;
    bool m_busy = false;
};

} // namespace pelorin::core
