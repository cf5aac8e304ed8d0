#pragma once

#include <QCoreApplication>
#include <QObject>

#include <memory>

namespace pelorin::testing {

/// An application object a test makes and ends itself (under QTEST_APPLESS_MAIN), for what must
/// happen while it goes; it can watch one object for whether that object went while the
/// application still stood.
class OwnApplication
{
public:
    OwnApplication()
        : m_app(std::make_unique<QCoreApplication>(m_argc, m_argv))
    {}
    ~OwnApplication() { end(); }
    OwnApplication(const OwnApplication &) = delete;
    OwnApplication &operator=(const OwnApplication &) = delete;

    QCoreApplication *get() const { return m_app.get(); }

    /// Watches object's end.
    void watch(QObject *object)
    {
        QObject::connect(object, &QObject::destroyed, [this] {
            m_watchedGone = true;
            m_stoodThen = QCoreApplication::instance() != nullptr;
        });
    }

    /// Ends the application object.
    void end() { m_app.reset(); }

    /// Whether the watched object is gone.
    bool watchedGone() const { return m_watchedGone; }
    /// Whether the application object still stood as the watched object went.
    bool stoodThen() const { return m_stoodThen; }

private:
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
    bool m_watchedGone = false;
    bool m_stoodThen = false;
};

} // namespace pelorin::testing
