#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <array>
#include <chrono>

class QVariantAnimation;

namespace pelorin::shell {

/// Three bouncing dots and "Analyzing...", shown as the last entry while Lumexa prepares an answer.
class LumexaTypingIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit LumexaTypingIndicator(QWidget *parent = nullptr);
    ~LumexaTypingIndicator() override;

    /// How high each dot stands now, 0..8 logical pixels.
    qreal dotOffset(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> restartDot(int index, std::chrono::milliseconds delay);

    std::array<QVariantAnimation *, 3> m_dots{};
};

} // namespace pelorin::shell
