#include "platform/credentials/keychain_credential_store.h"

#include "platform/credentials/credential_error.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>

namespace pelorin::platform {

namespace {

struct JobDeleter
{
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};

template <typename JobType>
std::unique_ptr<JobType, JobDeleter> makeJob(const QString &service, const QString &key)
{
    std::unique_ptr<JobType, JobDeleter> job(new JobType(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Runs the job to its end. The wait is set up before the start so that no finish can be missed.
QCoro::Task<void> runJob(QKeychain::Job *job)
{
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

// The backend's text says what went wrong; it never contains the secret itself.
// action names what failed, with %1 for the entry's name.
CredentialError jobError(const QString &action, const QString &key, const QKeychain::Job &job)
{
    return CredentialError(
        (action.arg(key) + QStringLiteral(": ") + job.errorString()).toStdString());
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_service(std::move(service))
{}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    const auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await runJob(job.get());
    switch (job->error()) {
    case QKeychain::NoError:
        co_return job->textData();
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    default:
        throw jobError(
            QStringLiteral("Could not read \"%1\" from the credential store"), key, *job);
    }
}

QCoro::Task<void> KeychainCredentialStore::write(QString key, QString value)
{
    const auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await runJob(job.get());
    if (job->error() != QKeychain::NoError)
        throw jobError(QStringLiteral("Could not write \"%1\" to the credential store"), key, *job);
}

QCoro::Task<void> KeychainCredentialStore::remove(QString key)
{
    const auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await runJob(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw jobError(
            QStringLiteral("Could not remove \"%1\" from the credential store"), key, *job);
}

} // namespace pelorin::platform
