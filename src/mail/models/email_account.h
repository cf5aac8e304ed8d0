#pragma once

#include <QString>

namespace pelorin::mail {

/// One connected mail account; messages and the account filter refer to it by its name.
struct EmailAccount
{
    QString name;
    QString email;

    friend bool operator==(const EmailAccount &, const EmailAccount &) = default;
};

} // namespace pelorin::mail
