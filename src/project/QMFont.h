#pragma once
// The family an included glyph was taken from, as project files store it with
// the glyph's record. Reading takes the family name only; the window's font
// catalogue (FontCatalogueEntry) finds its entry for the family from it.

#include <QMetaType>
#include <QString>

namespace lk {

class QMFont {
public:
    QMFont() = default;
    explicit QMFont(const QString& family) : name(family), family(family) {}
    static QMFont fontWithFamily(const QString& family) { return QMFont(family); }

    QString name;       // the entry's identity: the family name
    QString family;     // the family name again; lists sort by it
    QString collection; // never set; archived empty

    bool operator==(const QMFont& other) const { return family == other.family; }
};

} // namespace lk

Q_DECLARE_METATYPE(lk::QMFont)
