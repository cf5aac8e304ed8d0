#pragma once

#include "platform/boxes/box_store.h"
#include "platform/credentials/in_memory_credential_store.h"
#include "platform/env/env_file.h"
#include "platform/state/provider_container.h"
#include "tests/backend/fake_backend.h"

#include <QTemporaryDir>

#include <memory>

namespace pelorin::testing {

/// A program's surroundings for service and screen tests: a fake backend on loopback, a local
/// store in a temporary folder, an in-memory credential store and an environment pointing at
/// the backend, all wired into a fresh holder container.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    FakeBackend backend;
    platform::InMemoryCredentialStore credentials;
    std::unique_ptr<platform::BoxStore> boxes;
    platform::EnvFile env;
    std::unique_ptr<platform::ProviderContainer> container;

    /// The store key, made on first use.
    QByteArray key();
    /// The box "auth", opened with the store key.
    platform::Box &auth();
    /// The box "settings".
    platform::Box &settings();
    /// Stores token as the signed-in user's token.
    void storeToken(const QString &token);
    /// The folder of the local store.
    QString dataDirectory() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace pelorin::testing
