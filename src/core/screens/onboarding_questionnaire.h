#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

class QFrame;
class QScrollArea;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {

class LoadingButton;

/// The page of "/questionnaire", where a new user lands after signing up: four optional
/// questions about the planned use, sent to the backend before the first-Corvale page.
class OnboardingQuestionnaire : public QWidget
{
    Q_OBJECT

public:
    explicit OnboardingQuestionnaire(platform::ProviderContainer &container,
                                     QWidget *parent = nullptr);

    /// The accent of chosen answers and of the submit button.
    static constexpr QRgb accent = 0xFF4F46E5;

    /// Whether the wide layout is shown (the page is at least 768 pixels wide).
    bool isWide() const { return m_wide; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    /// The first field takes the focus when the page shows.
    void showEvent(QShowEvent *event) override;

private:
    struct Option
    {
        QString label;
        QString value;
    };

    QCoro::Task<> submitQuestionnaire();
    QByteArray requestBody() const;
    QFrame *buildQuestionCard(const QString &title, const QString &subtitle, QWidget *options);
    QWidget *buildChips(const QStringList &labels, QStringList *chosen);
    QWidget *buildRadios(const QList<Option> &options, QString *chosen);
    void setSubmitting(bool submitting);
    void applyWidth();

    platform::ProviderContainer &m_container;
    QStringList m_primaryUsages;
    QStringList m_departments;
    QString m_taskResponsibility;
    QString m_usageProfile;
    bool m_submitting = false;
    bool m_wide = false;

    QScrollArea *m_scroll = nullptr;
    QList<QFrame *> m_cards;
    LoadingButton *m_submit = nullptr;
};

} // namespace pelorin::core
