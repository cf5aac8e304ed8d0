#pragma once

#include "global/widgets/app_frame.h"

namespace pelorin::mail {

class UnifiedMailScreen;

/// The "/mail" page: a nested application frame titled "Pelorin Unified Mail" in the mail's
/// blue look, English (United States), whose home is the unified inbox. The mail's drawer,
/// compose sheet, message page and message bars stay inside it.
class PelorinEmailApp : public global::AppFrame
{
    Q_OBJECT

public:
    explicit PelorinEmailApp(QWidget *parent = nullptr);

    /// The inbox screen.
    UnifiedMailScreen *home() const { return m_home; }

private:
    UnifiedMailScreen *m_home = nullptr;
};

} // namespace pelorin::mail
