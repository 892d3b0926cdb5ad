#pragma once
// The font's kern table read into pairs of glyph indices. One parser serves the
// generator (amounts scaled to points at the generation size) and the document
// (raw design units).

#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

namespace lk {

// A glyph pair, left index in the high half. Ordering by this number is the same as
// ordering by the ten-digit key text, so maps keyed by it iterate in key order.
using KerningKey = quint32;
inline KerningKey kerningKey(quint16 left, quint16 right) { return (KerningKey(left) << 16) | right; }
inline quint16 kerningKeyLeft(KerningKey k) { return quint16(k >> 16); }
inline quint16 kerningKeyRight(KerningKey k) { return quint16(k & 0xFFFF); }
// The ten-digit form: both glyph indices zero-padded to five digits ("%05u%05u").
QString kerningKeyString(KerningKey key);

// Generator amounts: points at the generation size, single precision.
using KerningTable = std::map<KerningKey, float>;

struct KerningPair {
    quint16 left = 0;
    quint16 right = 0;
    qint16 value = 0;
};

struct ParsedKernTable {
    bool recognised = false; // one of the two header probes found a kind from 1 to 4
    int kind = 0;
    std::vector<KerningPair> pairs; // in table order; only for kind 1
};

// Probes the header and reads the first subtable's pair list; never reads past the end.
ParsedKernTable parseKernTable(const QByteArray& table);
// The catalogue's lighter probe: whether the chosen header byte equals 1.
bool kernTableProbeHasKerning(const QByteArray& table);

// Points per design unit for kerning amounts at a font size, rounded to single precision the way
// the amounts have always been computed: amount = factor * value, in single precision.
float kerningScaleFactor(double pointSize, int unitsPerEm);

} // namespace lk
