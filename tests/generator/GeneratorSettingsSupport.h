#pragma once
// Settings dictionaries for generator tests, on the fixture fonts opened from their files.

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/FontService.h"
#include "project/SettingsDictionary.h"

#include <QString>
#include <QVariant>

namespace lk::test {

inline const QString kDejaVuSansFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
inline const QString kLiberationSansFile =
    QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
// Kerning only in GPOS: glyph and class pair subtables in one lookup, marks skipped.
inline const QString kComfortaaFile = QStringLiteral("/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf");

inline Font fontFromFile(const QString& path, double pointSize)
{
    FontService::registerFontFile(path);
    const QList<Font> fonts = FontService::fontsFromFile(path, pointSize);
    return fonts.isEmpty() ? Font() : fonts.first();
}

// The smallest project the generator reads without complaint: a present font and the four colours.
inline SettingsDictionary projectSettings(const Font& font)
{
    SettingsDictionary settings;
    settings.setValue(QStringLiteral("currentFont"), QVariant::fromValue(font));
    settings.setValue(QStringLiteral("currentFontName"), font.familyName());
    settings.setIntValue(qint64(font.pointSize()), QStringLiteral("currentFontSize"));
    settings.setValue(QStringLiteral("fillColor"), QVariant::fromValue(Color::white()));
    settings.setValue(QStringLiteral("outlineColor"), QVariant::fromValue(Color::black()));
    settings.setValue(QStringLiteral("shadowColor"), QVariant::fromValue(Color{0, 0, 0, 0.5}));
    settings.setValue(QStringLiteral("textureAtlasBackgroundColor"), QVariant::fromValue(Color::clear()));
    return settings;
}

} // namespace lk::test
