#pragma once

#include <QPushButton>
#include <QVariantAnimation>

namespace pelorin::core {

/// A push button that can show a small white spinning circle instead of its label; the label
/// stays its accessible name.
class LoadingButton : public QPushButton
{
    Q_OBJECT

public:
    explicit LoadingButton(const QString &text, QWidget *parent = nullptr);

    /// Shows the spinner instead of the label, or the label again.
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation m_spin;
    bool m_loading = false;
};

} // namespace pelorin::core
