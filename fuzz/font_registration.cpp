// A font file the user opens in the window is registered for the process: fontconfig and Qt's
// font database each read the file again with parsers of their own (names, character map,
// metrics of every face), then the catalogue finds the first face's family and faces by name
// and Qt's widgets draw with it. Whatever the file holds, that must answer without a crash, a
// file FreeType refuses is registered nowhere, and a lookup by name gives a face of a real file.

#include "generator/KerningTable.h"
#include "platform/FontService.h"

#include "FuzzInputFile.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>
#include <cstdlib>

namespace {

constexpr double kPointSize = 20;

void requireFace(const lk::Font& font)
{
    if (!font.isNull() && font.unitsPerEm() <= 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Registering a path twice is a no-op; each input is a file of its own name.
    static quint64 inputNumber = 0;
    lk::fuzz::InputFile input(QStringLiteral("-%1.ttf").arg(++inputNumber));
    const QString& path = input.write(data, size);

    const QList<lk::Font> fonts = lk::FontService::fontsFromFile(path, kPointSize);
    if (fonts.isEmpty()) {
        // The window shows its alert here and registers nothing.
        if (lk::FontService::registerFontFile(path))
            std::abort();
        return 0;
    }
    if (lk::FontService::registerFontFileForProcess(path)) {
        const QString family = fonts.first().familyName();
        for (const lk::FontMember& member : lk::FontService::availableMembersOfFontFamily(family)) {
            requireFace(lk::FontService::fontWithPostScriptName(member.postScriptName, kPointSize));
            requireFace(lk::FontService::fontWithFamilyAndStyle(family, member.styleName, kPointSize));
        }
        const lk::Font regular = lk::FontService::fontWithFamily(family, kPointSize);
        requireFace(regular);
        if (const auto kern = regular.tableData("kern"))
            (void)lk::kernTableProbeHasKerning(*kern);
        // What the font dialog lists and draws its sample with.
        for (const QString& style : QFontDatabase::styles(family))
            (void)QFontMetricsF(QFontDatabase::font(family, style, 12)).horizontalAdvance(QStringLiteral("AaYy01"));
    }
    lk::FontService::forgetRegisteredFontFiles();
    return 0;
}
