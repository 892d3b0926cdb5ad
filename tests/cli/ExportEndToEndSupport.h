#pragma once
// Whole exports through the letterkiln process, and the control files as facts that every
// format can be compared in: our own reading of the BMFont text layout, and what the real
// readers (the npm BMFont readers under node, lua5.4) make of a file.

#include "cli/CommandLineSupport.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace lk::test {

inline QString endToEndFixture(const QString& name)
{
    return QStringLiteral(LETTERKILN_FIXTURE_DIR "/e2e/") + name;
}

struct FullResult {
    QByteArray standardOutput;
    QByteArray standardError;
    int status = -1;
};

// Runs letterkiln in the given folder. With a file-size limit the child cannot write a file
// past that many bytes, whoever runs the tests (root included): the write fails with EFBIG
// because the program ignores SIGXFSZ.
inline FullResult runLetterkilnFully(const QStringList& arguments, const QString& workingDirectory,
                                     std::optional<rlim_t> fileSizeLimit = std::nullopt,
                                     const std::optional<QProcessEnvironment>& environment = std::nullopt)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    if (environment)
        process.setProcessEnvironment(*environment);
    if (fileSizeLimit) {
        const rlim_t limit = *fileSizeLimit;
        process.setChildProcessModifier([limit] {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit lowered{limit, limit};
            setrlimit(RLIMIT_FSIZE, &lowered);
        });
    }
    process.start(QStringLiteral(LETTERKILN_BINARY), arguments);
    process.waitForFinished(120000);
    FullResult result;
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// Every file and folder below the folder, as sorted relative paths.
inline QStringList entriesUnder(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

struct CharFacts {
    int id = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    int page = -1;
    int chnl = -1;
    QString letter; // only where the reader gives it
};

struct KerningFacts {
    int first = 0;
    int second = 0;
    int amount = 0;
    auto operator<=>(const KerningFacts&) const = default;
};

// What one control file says, in the terms all formats share.
struct FontFacts {
    QString face;
    int size = 0;
    QList<int> padding;
    int spacing = -1; // horizontal; the text layouts also repeat it vertically
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0;
    int scaleH = 0;
    QString page;
    int count = -1; // as the file states it, where it does
    QList<CharFacts> chars;
    std::optional<QList<KerningFacts>> kernings; // absent when the file has no kerning part
    int kerningCount = -1;                       // as the file states it, where it does
};

// The name=value pairs of one line of the BMFont text layout. A quoted value runs to the
// quote that ends the line or comes before a blank, so letter="""" keeps its inner quote.
inline QMap<QString, QString> textLineValues(const QString& line)
{
    QMap<QString, QString> values;
    qsizetype at = line.indexOf(QLatin1Char(' '));
    while (at >= 0 && at < line.size()) {
        while (at < line.size() && line.at(at) == QLatin1Char(' '))
            ++at;
        const qsizetype equals = line.indexOf(QLatin1Char('='), at);
        if (equals < 0)
            break;
        const QString key = line.mid(at, equals - at);
        qsizetype end;
        QString value;
        if (equals + 1 < line.size() && line.at(equals + 1) == QLatin1Char('"')) {
            end = equals + 2;
            while (end < line.size()
                   && !(line.at(end) == QLatin1Char('"')
                        && (end + 1 == line.size() || line.at(end + 1) == QLatin1Char(' '))))
                ++end;
            value = line.mid(equals + 2, end - equals - 2);
            ++end;
        } else {
            end = line.indexOf(QLatin1Char(' '), equals);
            if (end < 0)
                end = line.size();
            value = line.mid(equals + 1, end - equals - 1);
        }
        values.insert(key, value);
        at = end;
    }
    return values;
}

inline QList<int> integerList(const QString& text)
{
    QList<int> list;
    for (const QString& part : text.split(QLatin1Char(',')))
        list << part.toInt();
    return list;
}

// Our own reading of a BMFont text control file, line by line.
inline FontFacts parseTextControlFile(const QByteArray& bytes)
{
    FontFacts facts;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QString tag = line.section(QLatin1Char(' '), 0, 0);
        const QMap<QString, QString> v = textLineValues(line);
        if (tag == QStringLiteral("info")) {
            facts.face = v.value(QStringLiteral("face"));
            facts.size = v.value(QStringLiteral("size")).toInt();
            facts.padding = integerList(v.value(QStringLiteral("padding")));
            facts.spacing = integerList(v.value(QStringLiteral("spacing"))).value(0, -1);
        } else if (tag == QStringLiteral("common")) {
            facts.lineHeight = v.value(QStringLiteral("lineHeight")).toInt();
            facts.base = v.value(QStringLiteral("base")).toInt();
            facts.scaleW = v.value(QStringLiteral("scaleW")).toInt();
            facts.scaleH = v.value(QStringLiteral("scaleH")).toInt();
        } else if (tag == QStringLiteral("page")) {
            facts.page = v.value(QStringLiteral("file"));
        } else if (tag == QStringLiteral("chars")) {
            facts.count = v.value(QStringLiteral("count")).toInt();
        } else if (tag == QStringLiteral("char")) {
            CharFacts c;
            c.id = v.value(QStringLiteral("id")).toInt();
            c.x = v.value(QStringLiteral("x")).toInt();
            c.y = v.value(QStringLiteral("y")).toInt();
            c.width = v.value(QStringLiteral("width")).toInt();
            c.height = v.value(QStringLiteral("height")).toInt();
            c.xoffset = v.value(QStringLiteral("xoffset")).toInt();
            c.yoffset = v.value(QStringLiteral("yoffset")).toInt();
            c.xadvance = v.value(QStringLiteral("xadvance")).toInt();
            c.page = v.value(QStringLiteral("page")).toInt();
            c.chnl = v.value(QStringLiteral("chnl")).toInt();
            c.letter = v.value(QStringLiteral("letter"));
            facts.chars << c;
        } else if (tag == QStringLiteral("kernings")) {
            facts.kernings.emplace();
            facts.kerningCount = v.value(QStringLiteral("count")).toInt();
        } else if (tag == QStringLiteral("kerning")) {
            if (!facts.kernings)
                facts.kernings.emplace();
            facts.kernings->append({v.value(QStringLiteral("first")).toInt(),
                                    v.value(QStringLiteral("second")).toInt(),
                                    v.value(QStringLiteral("amount")).toInt()});
        }
    }
    return facts;
}

// Text and binary layouts start from the same single-precision value: the text rounds it to
// the nearest integer, the binary truncates it toward zero. Whole values (positions, sizes,
// the rounded-up yoffset, kerning amounts) agree exactly; fractional ones (xoffset, xadvance,
// lineHeight, base) may lie one apart, and then on the side away from zero.
inline bool agrees(int rounded, int read, bool truncates)
{
    if (!truncates)
        return rounded == read;
    return rounded == read || (rounded == read + 1 && rounded > 0) || (rounded == read - 1 && rounded < 0);
}

// The readers as game tool chains run them; "lua" loads the file with lua5.4's dofile, the
// others are the npm BMFont readers (text, xml, binary, and skf for the SpriteKit header).
inline std::optional<QJsonObject> readWithRealReader(const QString& kind, const QString& path,
                                                     std::string* failure)
{
    const QString readers = QStringLiteral(LETTERKILN_SOURCE_DIR "/tests/readers/");
    const bool lua = kind == QStringLiteral("lua");
    const QString program = QStandardPaths::findExecutable(lua ? QStringLiteral("lua5.4") : QStringLiteral("node"));
    if (program.isEmpty()) {
        *failure = std::string(lua ? "lua5.4" : "node") + " was not found on PATH; tools/install-deps installs it";
        return std::nullopt;
    }
    const QStringList arguments = lua ? QStringList{readers + QStringLiteral("read-lua.lua"), path}
                                      : QStringList{readers + QStringLiteral("read-bmfont.js"), kind, path};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *failure = "the " + kind.toStdString() + " reader refused " + path.toStdString() + ": "
                   + process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput(), &error);
    if (!document.isObject()) {
        *failure = "the " + kind.toStdString() + " reader printed no JSON object: " + error.errorString().toStdString();
        return std::nullopt;
    }
    return document.object();
}

inline QList<int> integerList(const QJsonValue& value)
{
    QList<int> list;
    for (const QJsonValue& item : value.toArray())
        list << item.toInt(-1);
    return list;
}

// A number as the reader gives it; the Lua reader keeps integers, node may give doubles.
inline int integerOf(const QJsonObject& object, const char* key)
{
    return static_cast<int>(object.value(QLatin1String(key)).toDouble(-9999));
}

// What a real reader read, in the shared terms. The Lua table names a few things its own way:
// the page file sits in info, spacing is one number, and the pairs are under "kerning".
inline FontFacts factsFromReader(const QJsonObject& font, bool lua)
{
    FontFacts facts;
    const QJsonObject info = font.value(QStringLiteral("info")).toObject();
    facts.face = info.value(QStringLiteral("face")).toString();
    facts.size = integerOf(info, "size");
    facts.padding = integerList(info.value(QStringLiteral("padding")));
    if (lua) {
        facts.spacing = integerOf(info, "spacing");
        facts.page = info.value(QStringLiteral("file")).toString();
        facts.count = integerOf(info, "charsCount");
        facts.kerningCount = integerOf(info, "kerningsCounts");
    } else {
        facts.spacing = integerList(info.value(QStringLiteral("spacing"))).value(0, -1);
        facts.page = font.value(QStringLiteral("pages")).toArray().at(0).toString();
    }
    const QJsonObject common = font.value(QStringLiteral("common")).toObject();
    facts.lineHeight = integerOf(common, "lineHeight");
    facts.base = integerOf(common, "base");
    facts.scaleW = integerOf(common, "scaleW");
    facts.scaleH = integerOf(common, "scaleH");
    for (const QJsonValue& item : font.value(QStringLiteral("chars")).toArray()) {
        const QJsonObject read = item.toObject();
        CharFacts c;
        c.id = integerOf(read, "id");
        c.x = integerOf(read, "x");
        c.y = integerOf(read, "y");
        c.width = integerOf(read, "width");
        c.height = integerOf(read, "height");
        c.xoffset = integerOf(read, "xoffset");
        c.yoffset = integerOf(read, "yoffset");
        c.xadvance = integerOf(read, "xadvance");
        c.page = integerOf(read, "page");
        c.chnl = integerOf(read, "chnl");
        c.letter = read.value(QStringLiteral("letter")).toString();
        facts.chars << c;
    }
    const QString kerningKey = lua ? QStringLiteral("kerning") : QStringLiteral("kernings");
    if (font.contains(kerningKey)) {
        facts.kernings.emplace();
        for (const QJsonValue& item : font.value(kerningKey).toArray()) {
            const QJsonObject read = item.toObject();
            facts.kernings->append({integerOf(read, "first"), integerOf(read, "second"), integerOf(read, "amount")});
        }
    }
    return facts;
}

} // namespace lk::test
