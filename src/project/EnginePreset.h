#pragma once
// What a game engine's bitmap-font reader loads right: the export type it is given, the types it
// reads at all, whether it reads several pages or a distance field, and whether it needs the
// channel fields to keep a page's colours. An export configuration names its preset by the
// stored name; an empty name is no preset at all, and exports as it always did.

#include <QString>
#include <array>

namespace lk {

struct EnginePreset {
    const char* name;  // stored under enginePreset
    const char* title; // as the export sheet shows it
    int exportType;    // the type choosing the preset sets
    std::array<bool, 12> readsType;
    bool readsSeveralPages;
    bool readsDistanceFields;
    // Godot keeps baked colours, outlines and shadows only when the page says every channel
    // holds the glyph and each character is found in all four.
    bool colourChannels;
    // Phaser's reader throws on a kerning pair whose character has no char record.
    bool kerningNeedsBothCharacters;
    // Every type, every page count, every atlas: nothing to check.
    bool checksNothing;
};

namespace enginepreset {
// Type numbers as in ExportTypes.h.
constexpr std::array<bool, 12> kTextFnt{true};
constexpr std::array<bool, 12> kText{true, false, true};
constexpr std::array<bool, 12> kXml{false, true, false, false, false, true};
constexpr std::array<bool, 12> kTextOrXml{true, true, true, false, false, true};
constexpr std::array<bool, 12> kParseBMFont{true, true, true, false, true, true, false, false, false, false, false, true};
constexpr std::array<bool, 12> kAny{true, true, true, true, true, true, true, true, true, true, true, true};
} // namespace enginepreset

inline constexpr std::array<EnginePreset, 7> kEnginePresets{{
    {"generic", "generic BMFont", 0, enginepreset::kAny, true, true, false, false, true},
    {"godot", "Godot", 0, enginepreset::kTextFnt, true, false, true, false, false},
    {"pixi", "Pixi", 1, enginepreset::kTextOrXml, true, true, false, false, false},
    {"phaser", "Phaser", 5, enginepreset::kXml, false, false, false, true, false},
    {"love", "L\u00d6VE", 0, enginepreset::kText, true, false, false, false, false},
    {"libgdx", "libGDX", 0, enginepreset::kText, true, true, false, false, false},
    {"three", "web/three.js", 11, enginepreset::kParseBMFont, false, true, false, false, false},
}};

// The preset stored under `name`; nothing for an empty or unknown name.
const EnginePreset* enginePresetNamed(const QString& name);

// The preset's title, or for an unknown name that name marked as unknown.
QString enginePresetTitle(const QString& name);

} // namespace lk
