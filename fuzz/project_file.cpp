// Project files are opened from anywhere. Any bytes must be refused with a message or read
// into a settings dictionary, and a dictionary that was read must write out and read back
// to the same file: otherwise saving an opened project would lose or change settings.

#include "project/ProjectFile.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const lk::ProjectReadResult read = lk::readProjectData(bytes, QStringLiteral("fuzz"));
    if (!read.settings) {
        if (read.error.isEmpty())
            std::abort();
        return 0;
    }

    const QByteArray written = lk::projectData(*read.settings);
    const lk::ProjectReadResult reread = lk::readProjectData(written, QStringLiteral("fuzz"));
    if (!reread.settings)
        std::abort();
    if (lk::projectData(*reread.settings) != written)
        std::abort();
    return 0;
}
