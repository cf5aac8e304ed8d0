#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class MeetingPage;

/// The active meeting's view: a top bar with the title, "Minimise" and "Leave", over the
/// conference page in an embedded browser, which is loaded (with its plugin) once the view is
/// shown. Shows progress while the page loads and a plain text when it cannot.
class MeetingWebView : public QWidget
{
    Q_OBJECT

public:
    MeetingWebView(platform::ProviderContainer &container,
                   const QString &url,
                   const QString &title,
                   QWidget *parent = nullptr);
    ~MeetingWebView() override;

    /// Shows another meeting: the title at once, the page loads the new address.
    void setMeeting(const QString &url, const QString &title);

    QString title() const;
    QUrl url() const { return m_url; }
    /// The page, once the plugin made it; null before or when it failed.
    MeetingPage *page() const { return m_page.get(); }
    /// The text shown instead of the page, or the empty text.
    QString failureText() const;
    bool isPageLoading() const;

signals:
    /// The page finished loading (ok false when it failed).
    void pageLoaded(bool ok);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createPage();
    void loadAddress();
    void showFailure(const QString &text);

    platform::ProviderContainer &m_container;
    QUrl m_url;
    QLabel *m_title = nullptr;
    QPushButton *m_minimize = nullptr;
    QPushButton *m_leave = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_progressPage = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_failure = nullptr;
    std::unique_ptr<MeetingPage> m_page;
    bool m_pageRequested = false;
};

} // namespace pelorin::meetings
