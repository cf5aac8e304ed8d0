#pragma once

#include <QWidget>

namespace pelorin::slot {

/// The page of a booking link: a placeholder rectangle crossed by its diagonals, the same for
/// every booking.
class PublicBooking : public QWidget
{
    Q_OBJECT

public:
    explicit PublicBooking(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pelorin::slot
