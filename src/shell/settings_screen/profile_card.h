#pragma once

#include <QFrame>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace pelorin::global {
class Avatar;
}

namespace pelorin::shell {

/// The profile card at the top of the settings dialog: the picture (a click picks another), the
/// user's name and e-mail, and the status chip. Wide it is one row; narrow a centred column
/// without the e-mail.
class ProfileCard : public QFrame
{
    Q_OBJECT

public:
    explicit ProfileCard(QWidget *parent = nullptr);

    global::Avatar *avatar() const { return m_avatar; }
    void setWide(bool wide);
    /// Shows name and email on one line each, cut with an ellipsis at the card's width.
    void showUser(const QString &name, const QString &email);
    void showStatus(const QString &status, const QColor &color);

Q_SIGNALS:
    void avatarClicked();
    void statusClicked();

private:
    QBoxLayout *m_layout = nullptr;
    QWidget *m_text = nullptr;
    global::Avatar *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_email = nullptr;
    QPushButton *m_statusChip = nullptr;
};

} // namespace pelorin::shell
