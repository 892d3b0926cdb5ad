// The JSON text reader under every project file. Any bytes must parse or be refused with
// a message; a value that parsed must write out and parse back to the same text, so that
// numbers keep their kind and nothing read is lost on the next save.

#include "platform/Archive.h"
#include "platform/JsonText.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const lk::JsonParseResult parsed = lk::parseJson(text, lk::kMaxArchiveDepth);
    if (!parsed.ok())
        return 0;

    const QByteArray written = lk::writeJson(parsed.value);
    const lk::JsonParseResult reparsed = lk::parseJson(written, lk::kMaxArchiveDepth);
    if (!reparsed.ok())
        std::abort();
    if (lk::writeJson(reparsed.value) != written)
        std::abort();
    return 0;
}
