// The kern table comes straight out of whatever font file the user opened. The parser
// must stay inside the bytes whatever the header claims, and its result must keep the
// shape its readers rely on.

#include "generator/KerningTable.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray table = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const lk::ParsedKernTable parsed = lk::parseKernTable(table);
    (void)lk::kernTableProbeHasKerning(table);

    if (!parsed.recognised && !parsed.pairs.empty())
        std::abort();
    if (parsed.recognised && (parsed.kind < 1 || parsed.kind > 4))
        std::abort();
    if (parsed.kind != 1 && !parsed.pairs.empty())
        std::abort();
    // The smallest header puts the first record at byte 18, and every record is six bytes.
    if (!parsed.pairs.empty() && 18 + 6 * parsed.pairs.size() > size)
        std::abort();
    return 0;
}
