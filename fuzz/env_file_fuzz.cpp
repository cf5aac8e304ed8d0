// The env file reader over any bytes: it loads or throws EnvError.
#include "platform/env/env_error.h"
#include "platform/env/env_file.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

// Each input replaces the contents of one temporary file, which a fresh EnvFile loads by path
// before every key it lists is looked up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The process id keeps parallel fuzzing processes from overwriting each other's input.
    static const QString path =
        QDir::temp().filePath(QStringLiteral("pelorin-fuzz-env-%1").arg(::getpid()));
    {
        // Leaving this scope closes the file, flushing buffered bytes before the load below.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    pelorin::platform::EnvFile env;
    try {
        env.load(path);
        for (const QString &key : env.keys())
            env.value(key);
    } catch (const pelorin::platform::EnvError &) {
    }
    return 0;
}
