#pragma once
// How a page's colours are written where its alpha is low. "black" leaves fully transparent
// texels black, as a premultiplied drawing holds them; "bleed" gives each of them the colour of
// the nearest texel with ink, so that an engine filtering straight alpha blends a glyph's edge
// with its own colour instead of a dark fringe; "premultiplied" writes every colour multiplied by
// its alpha, for engines that blend premultiplied pages. Alpha is the same in all three.

#include <QImage>
#include <QString>
#include <optional>

namespace lk {

enum class TransparentTexels { Black, Bleed, Premultiplied };

// The mode a stored value names; nothing for a value other than the three names. An empty value
// (the setting absent) is "black".
std::optional<TransparentTexels> transparentTexelsNamed(const QString& name);

// The page as the PNG encoder takes it: `premultipliedPage` itself for black, straight RGBA
// (QImage::Format_RGBA8888) with the mode's colours otherwise.
QImage pageWithTransparentTexels(const QImage& premultipliedPage, TransparentTexels mode);

} // namespace lk
