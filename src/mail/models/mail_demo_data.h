#pragma once

#include "email.h"
#include "email_account.h"

#include <QList>

namespace pelorin::mail {

/// The two demonstration accounts the inbox starts with, team account first.
QList<EmailAccount> demoEmailAccounts();
/// The six demonstration messages the inbox starts with, in list order.
QList<Email> demoEmails();

} // namespace pelorin::mail
