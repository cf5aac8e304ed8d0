/*
 * Gives the start-up handles their defaults: the store, credential and environment providers throw
 * an AppException naming what is absent, so a forgotten override shows at the first read instead
 * of as a null pointer later. Only the router may be read early.
 */
#include "platform_providers.h"

#include "global/utils/app_exception.h"

namespace pelorin::global {

namespace {

// Never returns; T only lets the call stand as the result of a provider of that type.
template <typename T>
T notConfigured(const char *what)
{
    throw AppException(QStringLiteral("%1 is not configured").arg(QLatin1String(what)));
}

} // namespace

const platform::Provider<platform::BoxStore *> boxStoreProvider{
    QStringLiteral("boxStore"), [](platform::Ref &) {
        return notConfigured<platform::BoxStore *>("The local store");
    }};

const platform::Provider<platform::CredentialStore *> secureStorageProvider{
    QStringLiteral("secureStorage"), [](platform::Ref &) {
        return notConfigured<platform::CredentialStore *>("The credential store");
    }};

const platform::Provider<const platform::EnvFile *> envProvider{
    QStringLiteral("env"), [](platform::Ref &) {
        return notConfigured<const platform::EnvFile *>("The environment");
    }};

const platform::Provider<platform::Router *> routerProvider{
    QStringLiteral("router"), [](platform::Ref &) -> platform::Router * {
        return nullptr;
    }};

} // namespace pelorin::global
