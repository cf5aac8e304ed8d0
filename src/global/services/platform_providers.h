#pragma once

#include "platform/state/provider.h"

namespace pelorin::platform {
class BoxStore;
class CredentialStore;
class EnvFile;
class Router;
} // namespace pelorin::platform

namespace pelorin::global {

// Handles to what start-up creates. The application fixes them with overrideValue before the
// first use; tests fix them with doubles. Reading one that nobody fixed throws.

/// The local store with its open boxes.
extern const platform::Provider<platform::BoxStore *> boxStoreProvider;
/// The one handle to the operating system's credential store.
extern const platform::Provider<platform::CredentialStore *> secureStorageProvider;
/// The loaded environment file.
extern const platform::Provider<const platform::EnvFile *> envProvider;
/// The router of the root view (the root navigator); nullptr before the router exists.
extern const platform::Provider<platform::Router *> routerProvider;

} // namespace pelorin::global
