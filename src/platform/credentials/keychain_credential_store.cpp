#include "platform/credentials/keychain_credential_store.h"

#include "platform/credentials/credential_error.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QMutex>
#include <QMutexLocker>
#include <QPromise>
#include <QThread>
#include <qt6keychain/keychain.h>

#ifdef Q_OS_LINUX
#include <dlfcn.h>
#endif

#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace pelorin::platform {

namespace {

// Every job of the process runs on this one thread (the backend queues jobs per thread). The
// backend's answers arrive over several D-Bus round trips, each handled by the thread that
// started the job: on the interface thread they waited for every layout and paint of start-up.
struct JobThread
{
    QMutex mutex;
    QThread *thread = nullptr;
    QObject *context = nullptr;
};

JobThread &jobThread()
{
    static JobThread instance;
    return instance;
}

void stopJobThread()
{
    JobThread &state = jobThread();
    QMutexLocker lock(&state.mutex);
    if (!state.thread)
        return;
    state.thread->quit();
    state.thread->wait();
    // Jobs still running are children of the context: they go with it, and their callers are
    // never resumed (the program is ending).
    delete state.context;
    delete state.thread;
    state.context = nullptr;
    state.thread = nullptr;
}

QObject *jobContext()
{
    JobThread &state = jobThread();
    QMutexLocker lock(&state.mutex);
    if (!state.thread) {
        state.thread = new QThread;
        state.thread->setObjectName(QStringLiteral("Credential store"));
        state.context = new QObject;
        state.context->moveToThread(state.thread);
        state.thread->start();
        // Stopped as the application object goes, before static objects are destroyed.
        qAddPostRoutine(stopJobThread);
    }
    return state.context;
}

using JobFactory = std::function<QKeychain::Job *(QObject *parent)>;

} // namespace

// What a job answered.
struct KeychainOutcome
{
    QKeychain::Error error = QKeychain::OtherError;
    QString errorString = QStringLiteral("the credential store did not answer");
    QString text;
};

// A job started on the job thread: answered is finished once outcome is filled.
struct KeychainCredentialStore::PendingJob
{
    QFuture<void> answered;
    std::shared_ptr<KeychainOutcome> outcome;
};

namespace {

std::shared_ptr<KeychainCredentialStore::PendingJob> startJob(JobFactory makeJob)
{
    auto promise = std::make_shared<QPromise<void>>();
    auto outcome = std::make_shared<KeychainOutcome>();
    auto pending = std::make_shared<KeychainCredentialStore::PendingJob>(
        KeychainCredentialStore::PendingJob{promise->future(), outcome});
    promise->start();
    QObject *context = jobContext();
    QMetaObject::invokeMethod(context, [context, makeJob, promise, outcome] {
        QKeychain::Job *job = makeJob(context);
        job->setAutoDelete(false);
        job->setInsecureFallback(false);
        QObject::connect(job, &QKeychain::Job::finished, job, [promise, outcome, job] {
            outcome->error = job->error();
            outcome->errorString = job->errorString();
            if (const auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job))
                outcome->text = read->textData();
            promise->finish();
            job->deleteLater();
        });
        job->start();
    });
    return pending;
}

// The caller resumes on its own thread with what the job answered.
QCoro::Task<KeychainOutcome> awaitJob(std::shared_ptr<KeychainCredentialStore::PendingJob> pending)
{
    QFuture<void> answered = pending->answered;
    co_await answered;
    co_return *pending->outcome;
}

JobFactory readJob(const QString &service, const QString &key)
{
    return [service, key](QObject *parent) {
        auto *job = new QKeychain::ReadPasswordJob(service, parent);
        job->setKey(key);
        return job;
    };
}

// The backend's text says what went wrong; it never contains the secret itself.
// action names what failed, with %1 for the entry's name.
CredentialError jobError(const QString &action, const QString &key, const KeychainOutcome &outcome)
{
    return CredentialError(
        (action.arg(key) + QStringLiteral(": ") + outcome.errorString).toStdString());
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_service(std::move(service))
{}

void KeychainCredentialStore::loadBackendAhead()
{
#ifdef Q_OS_LINUX
    // The library QtKeychain opens for the Secret Service; its later opening then finds it
    // loaded. Kept loaded for the run, as QtKeychain keeps it. The loading is waited for when
    // static objects go, so a program ending at once never unloads under it.
    static const std::shared_future<void> loaded =
        std::async(std::launch::async, [] { dlopen("libsecret-1.so.0", RTLD_LAZY); }).share();
    Q_UNUSED(loaded);
#endif
}

void KeychainCredentialStore::readAhead(const QString &key)
{
    m_aheadKey = key;
    m_ahead = startJob(readJob(m_service, key));
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    std::shared_ptr<PendingJob> pending;
    if (m_ahead && m_aheadKey == key)
        pending = std::exchange(m_ahead, nullptr);
    else
        pending = startJob(readJob(m_service, key));
    const KeychainOutcome outcome = co_await awaitJob(std::move(pending));
    switch (outcome.error) {
    case QKeychain::NoError:
        co_return outcome.text;
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    default:
        throw jobError(
            QStringLiteral("Could not read \"%1\" from the credential store"), key, outcome);
    }
}

QCoro::Task<void> KeychainCredentialStore::write(QString key, QString value)
{
    JobFactory make = [service = m_service, key, value](QObject *parent) {
        auto *job = new QKeychain::WritePasswordJob(service, parent);
        job->setKey(key);
        job->setTextData(value);
        return job;
    };
    if (m_aheadKey == key)
        m_ahead.reset();
    const KeychainOutcome outcome = co_await awaitJob(startJob(std::move(make)));
    if (outcome.error != QKeychain::NoError)
        throw jobError(
            QStringLiteral("Could not write \"%1\" to the credential store"), key, outcome);
}

QCoro::Task<void> KeychainCredentialStore::remove(QString key)
{
    JobFactory make = [service = m_service, key](QObject *parent) {
        auto *job = new QKeychain::DeletePasswordJob(service, parent);
        job->setKey(key);
        return job;
    };
    if (m_aheadKey == key)
        m_ahead.reset();
    const KeychainOutcome outcome = co_await awaitJob(startJob(std::move(make)));
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        throw jobError(
            QStringLiteral("Could not remove \"%1\" from the credential store"), key, outcome);
}

} // namespace pelorin::platform
