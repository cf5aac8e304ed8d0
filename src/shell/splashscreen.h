#pragma once

#include <QWidget>

class QLabel;

namespace pelorin::shell {

/// The brand page of "/splash"; moves on to "/login" right after it is first shown.
class Splashscreen : public QWidget
{
    Q_OBJECT

public:
    explicit Splashscreen(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLogo();

    QLabel *m_logo;
    bool m_leaving = false;
};

} // namespace pelorin::shell
