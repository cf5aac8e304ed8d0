#pragma once

#include "mail/models/email.h"

#include <QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace pelorin::mail {

/// One message: the summary box with its three buttons (which do nothing), the sender's
/// avatar, name and time, the subject and a fixed placeholder body. In the wide layout's
/// detail pane it has no app bar; opened as a page of its own it has one with a back control
/// and the subject as its title.
class EmailDetailView : public QWidget
{
    Q_OBJECT

public:
    EmailDetailView(const Email &email, bool asPage, QWidget *parent = nullptr);

    /// The body every message shows.
    static QString bodyText();

    /// The shown message.
    const Email &email() const { return m_email; }
    /// The app bar, or null in the detail pane.
    QWidget *appBar() const { return m_appBar; }
    /// The summary box's buttons, in order.
    const QList<QPushButton *> &summaryButtons() const { return m_summaryButtons; }
    /// The avatar holding the sender's first character.
    QLabel *avatar() const { return m_avatar; }

Q_SIGNALS:
    /// The app bar's back control, Escape or Alt+Left was used.
    void backRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildAppBar();
    QWidget *buildSummary();
    QWidget *buildHeader();
    void updateButtonRowDirection();
    void updateTitle();

    Email m_email;
    QWidget *m_appBar = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_avatar = nullptr;
    QWidget *m_buttonRow = nullptr;
    QBoxLayout *m_buttonLayout = nullptr;
    QList<QPushButton *> m_summaryButtons;
};

} // namespace pelorin::mail
