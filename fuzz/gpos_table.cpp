// The GPOS and GDEF tables come straight out of whatever font file the user opened. The reader
// must stay inside the bytes and within its work limits whatever the offsets and counts claim,
// and its pairs must keep the shape the kerning table relies on.
//
// Input: two bytes giving the GDEF part's length, the GDEF part, then the GPOS table.

#include "generator/GposKerning.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t gdefLength = std::min<size_t>((size_t(data[0]) << 8) | data[1], size - 2);
    const auto bytes = [](const uint8_t* at, size_t length) {
        return QByteArray::fromRawData(reinterpret_cast<const char*>(at), qsizetype(length));
    };
    const QByteArray gdef = bytes(data + 2, gdefLength);
    const QByteArray gpos = bytes(data + 2 + gdefLength, size - 2 - gdefLength);

    // The low glyphs that small tables name, and a few high ones.
    std::vector<quint16> glyphs;
    for (quint16 g = 0; g < 400; ++g)
        glyphs.push_back(g);
    for (quint16 g : {quint16(1000), quint16(32767), quint16(32768), quint16(65534), quint16(65535)})
        glyphs.push_back(g);
    const lk::GposKerning read = lk::readGposPairKerning(gpos, gdef, glyphs);

    if (read.outcome != lk::GposKerning::Outcome::Read && !read.pairs.empty())
        std::abort();
    for (size_t i = 0; i < read.pairs.size(); ++i) {
        const lk::GposKerningPair& p = read.pairs[i];
        if (p.value == 0 || (i > 0 && read.pairs[i - 1].key >= p.key))
            std::abort();
        const auto wanted = [&](quint16 g) { return g < 400 || g == 1000 || g >= 32767; };
        if (!wanted(lk::kerningKeyLeft(p.key)) || !wanted(lk::kerningKeyRight(p.key)))
            std::abort();
    }
    return 0;
}
