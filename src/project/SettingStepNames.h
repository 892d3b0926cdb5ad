#pragma once
// The names the Edit menu shows for undo steps: "Undo Outline Width", never a settings key.

#include <QString>

namespace lk {

// The name of a step that changes one setting. A key without a name of its own (one added since)
// is spelled out from its words: "someNewKey" reads "Some New Key".
QString settingStepName(const QString& key);
// The name of a step that changes one value of a glyph's metrics (its deltas or its picture).
QString glyphMetricStepName(const QString& key);

} // namespace lk
