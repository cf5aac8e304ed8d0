#pragma once

#include <QUrl>
#include <QWidget>

namespace pelorin::shell {

/// The settings dialog's "Support" tab: the contact details and the WhatsApp, Email and Call
/// buttons, which hand their addresses to the platform.
class SupportTab : public QWidget
{
    Q_OBJECT

public:
    explicit SupportTab(QWidget *parent = nullptr);

    /// Hands url to the platform when it is an http, https, mailto or tel address; false else.
    static bool launchUrl(const QUrl &url);
    /// The support telephone number as dialled: "+" and its digits.
    static QString dialledNumber(const QString &number);
};

} // namespace pelorin::shell
