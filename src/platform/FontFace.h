#pragma once
// One opened FreeType face, shared by every Font made from the same file and
// face index. FreeType faces are not thread-safe, so each call into the face
// goes through lock(); what never changes (names, vertical metrics in font
// units) is read once when the face opens.

#include <QString>
#include <memory>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace lk {

class FontFace {
public:
    // The face at `index` in the file, shared with earlier opens of the same face while any of
    // them is alive; null when FreeType refuses the file or the face has no usable outlines.
    static std::shared_ptr<FontFace> open(const QString& path, int index);
    // The same face opened once more and shared with nobody, for one thread that reads many glyphs:
    // its calls then wait for no other thread. Null as open() is.
    static std::shared_ptr<FontFace> openUnshared(const QString& path, int index);
    struct FaceCount {
        int count = 0;   // how many faces the file claims to hold; 0 when FreeType refuses it
        QString refusal; // why FreeType refused it, in words; empty when it did not
    };
    static FaceCount faceCountInFile(const QString& path);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const QString& filePath() const { return m_path; }
    int faceIndex() const { return m_index; }

    // Facts read when the face opened, in font units where they are lengths.
    struct Info {
        QString familyName;
        QString styleName;
        QString fullName;
        QString postScriptName;
        int unitsPerEm = 0;
        int glyphCount = 0;
        int ascender = 0;
        int descender = 0;
        int lineGap = 0;
        int xHeight = 0;
        int capHeight = 0;
        bool italic = false;
        bool bold = false;
        // The face has glyphs with colours of their own (colour layers or colour pictures).
        bool colorGlyphs = false;
        // A face of colour pictures without outlines: the strike its glyphs are read from, one of
        // whose pixels is the face's unit (unitsPerEm is the strike's size). -1 for other faces.
        int colorStrike = -1;
    };
    const Info& info() const { return m_info; }

    // Every use of face() must hold this lock.
    std::unique_lock<std::mutex> lock() const { return std::unique_lock<std::mutex>(m_mutex); }
    FT_Face face() const { return m_face; }

private:
    FontFace(FT_Face face, QString path, int index);
    // A new face for the absolute path, or null.
    static std::shared_ptr<FontFace> openNew(const QString& absolutePath, int index);
    void readInfo();
    void readStrikeInfo();

    FT_Face m_face = nullptr;
    QString m_path;
    int m_index = 0;
    Info m_info;
    mutable std::mutex m_mutex;
};

} // namespace lk
