#pragma once
// What an export holds that the preset's engine cannot read, one line per problem, each led by
// the engine's title ("Phaser: 2 pages, Phaser reads one"). The checks read the finished record
// only; they never change it.

#include "export/ExportRecord.h"
#include "generator/TransparentTexels.h"
#include "project/EnginePreset.h"

#include <QStringList>

namespace lk {

QStringList enginePresetProblems(const EnginePreset& preset, const ExportRecord& record, int exportType,
                                 TransparentTexels texels = TransparentTexels::Black);

// The channel fields the preset asks for: every character found in all four channels of the page.
void applyEnginePresetChannels(const EnginePreset& preset, ExportRecord& record);

} // namespace lk
