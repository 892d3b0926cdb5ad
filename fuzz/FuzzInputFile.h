#pragma once
// Readers that take a path get each input through one file of this process, rewritten for
// every input and removed when the process ends.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace lk::fuzz {

class InputFile {
public:
    explicit InputFile(const QString& suffix)
        : m_path(QDir::tempPath()
                 + QStringLiteral("/letterkiln-fuzz-%1%2").arg(QCoreApplication::applicationPid()).arg(suffix))
    {
    }
    ~InputFile() { QFile::remove(m_path); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const QString& write(const uint8_t* data, size_t size)
    {
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
        return m_path;
    }

private:
    QString m_path;
};

} // namespace lk::fuzz
