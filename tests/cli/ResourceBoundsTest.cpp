// Inputs made to exhaust the machine, and writes that fail, run through the command line in a
// child process: devices and pipes in place of files, pictures, arrays, font collections and
// gradients that amplify a small file, a blur that makes every render huge, a full disk, a
// target that cannot be replaced, and output names that would land somewhere unexpected. Each
// run must end by itself within seconds with its one line and status 1, within a bound on the
// child's peak memory as the kernel counts it (wait4's ru_maxrss), and leave the files of an
// earlier run whole.

#include "cli/PngFixtures.h"
#include "platform/FontFileFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace lk {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct ChildRun {
    int status = -1; // the exit status, or minus the signal that ended it
    bool timedOut = false;
    double peakMiB = 0;
    QStringList lines;       // standard output after the heading
    QString standardError;
};

// Runs the command line with the arguments in `folder`/cwd; a run still going after 20 seconds (a
// minute in the slower sanitizer builds) is killed. The child's address space is limited (where no sanitizer needs its vast shadow
// mappings), so that a regression fails this test instead of the machine.
ChildRun runChild(const QString& folder, const QStringList& arguments, rlim_t fileSizeLimit)
{
    const QByteArray out = QFile::encodeName(folder + QStringLiteral("/stdout.txt"));
    const QByteArray err = QFile::encodeName(folder + QStringLiteral("/stderr.txt"));
    const QByteArray cwd = QFile::encodeName(folder + QStringLiteral("/cwd"));
    std::vector<QByteArray> encoded{QByteArrayLiteral(LETTERKILN_BINARY)};
    for (const QString& argument : arguments)
        encoded.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        const int o = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || ::chdir(cwd.constData()) != 0)
            _exit(126);
        dup2(o, 1);
        dup2(e, 2);
        rlimit size{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &size);
        // As a shell leaves it: writing past the limit ends the process unless it ignores the signal.
        signal(SIGXFSZ, SIG_DFL);
        if (!kSanitized) {
            rlimit space{rlim_t(4) << 30, rlim_t(4) << 30};
            setrlimit(RLIMIT_AS, &space);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    ChildRun run;
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSanitized ? 60 : 20);
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.peakMiB = double(usage.ru_maxrss) / 1024; // kibibytes on Linux
    const QStringList output = QString::fromUtf8(test::readBytes(QString::fromLocal8Bit(out))).split(u'\n');
    for (qsizetype i = 3; i < output.size(); ++i) {
        if (!output.at(i).isEmpty())
            run.lines << output.at(i);
    }
    run.standardError = QString::fromUtf8(test::readBytes(QString::fromLocal8Bit(err)));
    return run;
}

// The fixture project with raw JSON values added; a key given again replaces the fixture's own.
QByteArray projectWith(const std::vector<std::pair<QString, QByteArray>>& values)
{
    QByteArray text = test::readBytes(QStringLiteral(LETTERKILN_FIXTURE_DIR "/hostile/base.LetterkilnProject")).trimmed();
    text.chop(1); // the closing brace
    for (const auto& [key, value] : values)
        text += ",\n  \"" + key.toUtf8() + "\": " + value;
    return text + "\n}\n";
}

// A 1-bit grey PNG of `side` x `side` blank pixels: a few kilobytes that decode to side * side * 4
// bytes.
QByteArray blankPng(int side)
{
    return test::squarePng(side, 1, 0, QByteArray(qsizetype(side) * (1 + (side + 7) / 8), '\0'));
}

QByteArray pictureBomb()
{
    const QByteArray png = blankPng(5600).toBase64();
    QByteArray entries;
    for (int i = 0; i < 100; ++i)
        entries += (i ? ", " : "") + QByteArray("\"c") + QByteArray::number(i) + "\": {\"image\": {\"$class\": \"Image\", \"png\": \"" + png + "\"}}";
    return "{" + entries + "}";
}

QByteArray zeros(qsizetype count)
{
    QByteArray text("[0");
    text.reserve(count * 2 + 2);
    for (qsizetype i = 1; i < count; ++i)
        text += ",0";
    return text + "]";
}

QByteArray gradientOfStops(int count)
{
    QByteArray stops;
    stops.reserve(count * 48);
    for (int i = 0; i < count; ++i)
        stops += (i ? "," : "") + QByteArray("{\"location\":") + QByteArray::number(i * 1e-6, 'f', 6)
            + ",\"color\":[1,0,0,1]}";
    return "{\"$class\": \"Gradient\", \"stops\": [" + stops + "]}";
}

void putBigEndian32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

// A font collection whose header lists the same face `faces` times.
QByteArray collectionOfOneFace(quint32 faces)
{
    QByteArray font = test::readBytes(test::dejaVuSansPath());
    const quint32 headerSize = 12 + 4 * faces;
    // Offsets in a collection count from the start of the collection.
    const int tables = (quint8(font.at(4)) << 8) | quint8(font.at(5));
    for (int t = 0; t < tables; ++t)
        putBigEndian32(font, 12 + 16 * t + 8, test::bigEndian32(font, 12 + 16 * t + 8) + headerSize);
    QByteArray header(qsizetype(headerSize), '\0');
    header.replace(0, 4, "ttcf");
    putBigEndian32(header, 4, 0x00010000);
    putBigEndian32(header, 8, faces);
    for (quint32 i = 0; i < faces; ++i)
        putBigEndian32(header, 12 + 4 * i, headerSize);
    return header + font;
}

bool makeSparseFile(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

const QByteArray kEarlier = "a file of an earlier run\n";

// What a case leaves in out/: the earlier run's files, untouched (a folder in place of one stays).
void expectEarlierSet(const QString& folder)
{
    for (const char* name : {"x.fnt", "x.png"}) {
        const QString path = folder + QStringLiteral("/out/") + QLatin1String(name);
        if (!QFileInfo(path).isDir()) {
            EXPECT_EQ(test::readBytes(path), kEarlier) << name;
        }
    }
}

struct BoundsCase {
    std::string name;
    // Writes what the case needs into the folder and gives the command line's arguments;
    // {dir} in them and in the expected lines stands for the folder.
    std::function<QStringList(const QString& folder)> prepare;
    QStringList lines; // standard output after the heading; "re:" starts a pattern
    QString errorHas = {};
    double peakMiB = 150;
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

void PrintTo(const BoundsCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture project in project/p, with the values added, and the arguments that export it to
// out/x (the switch selects the command-line mode and changes nothing else).
// The values are made only when the case runs, so that the test process stays small: a child's peak
// memory counts the pages of the parent it was forked from.
using Values = std::vector<std::pair<QString, QByteArray>>;
std::function<QStringList(const QString&)> project(std::function<Values()> values = {}, QStringList extra = {})
{
    return [values, extra](const QString& folder) {
        const QString path = folder + QStringLiteral("/project/p.LetterkilnProject");
        EXPECT_TRUE(test::writeBytes(path, projectWith(values ? values() : Values())));
        return QStringList{path, folder + QStringLiteral("/out/x"), QStringLiteral("-nk")} + extra;
    };
}

// The fixture project whose font is a collection of `faces` copies of one face, named by no
// installed font.
std::function<QStringList(const QString&)> projectWithCollection(quint32 faces)
{
    return [faces](const QString& folder) {
        EXPECT_TRUE(test::writeBytes(folder + QStringLiteral("/faces.ttc"), collectionOfOneFace(faces)));
        const QByteArray font = "{\"$class\": \"Font\", \"family\": \"Nofont\", \"pointSize\": 32, "
                                "\"postScriptName\": \"Nofont\", \"file\": \"" + QFile::encodeName(folder) + "/faces.ttc\"}";
        return project([font] {
            return Values{{QStringLiteral("currentFontName"), "\"Nofont\""}, {QStringLiteral("currentFont"), font}};
        })(folder);
    };
}

const QString kProject = QStringLiteral("Letterkiln project file '{dir}/project/p.LetterkilnProject' ");
const QString kNotValid = kProject + QStringLiteral("is not a valid project: ");
const QString kNotRegular = QStringLiteral(" couldn\u2019t be opened because it is not a regular file.");

std::vector<BoundsCase> boundsCases()
{
    const QByteArray gradient = gradientOfStops(2);
    return {
        // Files that are no regular files, and files too large.
        {.name = "projectIsADevice",
         .prepare = [](const QString& folder) {
             EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/project/p.LetterkilnProject")));
             return QStringList{folder + QStringLiteral("/project/p"), folder + QStringLiteral("/out/x"), QStringLiteral("-nk")};
         },
         .lines = {kProject + QStringLiteral("could not be read: The file \u201cp.LetterkilnProject\u201d") + kNotRegular}},
        {.name = "projectIsAPipe",
         .prepare = [](const QString& folder) {
             EXPECT_EQ(mkfifo(QFile::encodeName(folder + QStringLiteral("/project/p.LetterkilnProject")).constData(), 0644), 0);
             return QStringList{folder + QStringLiteral("/project/p"), folder + QStringLiteral("/out/x"), QStringLiteral("-nk")};
         },
         .lines = {kProject + QStringLiteral("could not be read: The file \u201cp.LetterkilnProject\u201d") + kNotRegular}},
        {.name = "projectOf100MiB",
         .prepare = [](const QString& folder) {
             EXPECT_TRUE(makeSparseFile(folder + QStringLiteral("/project/p.LetterkilnProject"), 100ll << 20));
             return QStringList{folder + QStringLiteral("/project/p"), folder + QStringLiteral("/out/x"), QStringLiteral("-nk")};
         },
         .lines = {kProject + QStringLiteral("could not be read: The file \u201cp.LetterkilnProject\u201d couldn\u2019t be "
                                             "opened because it is larger than 64 MiB.")}},
        {.name = "includedGlyphsFileIsADevice",
         .prepare = project({}, {QStringLiteral("-inf"), QStringLiteral("/dev/zero")}),
         .lines = {QStringLiteral("Unable to read included glyphs file. The file \u201czero\u201d") + kNotRegular}},
        {.name = "includedGlyphsFileIsAPipe",
         .prepare = [](const QString& folder) {
             EXPECT_EQ(mkfifo(QFile::encodeName(folder + QStringLiteral("/glyphs.txt")).constData(), 0644), 0);
             return project({}, {QStringLiteral("-inf"), folder + QStringLiteral("/glyphs.txt")})(folder);
         },
         .lines = {QStringLiteral("Unable to read included glyphs file. The file \u201cglyphs.txt\u201d") + kNotRegular}},
        {.name = "includedGlyphsFileOf250MiB",
         .prepare = [](const QString& folder) {
             EXPECT_TRUE(makeSparseFile(folder + QStringLiteral("/glyphs.txt"), 250ll << 20));
             return project({}, {QStringLiteral("-inf"), folder + QStringLiteral("/glyphs.txt")})(folder);
         },
         .lines = {QStringLiteral("Unable to read included glyphs file. The file \u201cglyphs.txt\u201d couldn\u2019t be "
                                  "opened because it is larger than 4 MiB.")}},
        // Small files that would grow to gigabytes once read.
        {.name = "hundredPicturesOf5600Squared",
         .prepare = project([] { return Values{{QStringLiteral("glyphMetrics"), pictureBomb()}}; }),
         .lines = {kNotValid + QStringLiteral("its pictures hold 3136000000 pixels, more than the 67108864 one project may hold")}},
        {.name = "arrayOf3MillionZeros",
         .prepare = project([] { return Values{{QStringLiteral("unused"), zeros(3 << 20)}}; }),
         .lines = {kNotValid + QStringLiteral("it holds more than 2097152 values")},
         .peakMiB = 600},
        {.name = "gradientOf1point2MillionStops",
         .prepare = project([] { return Values{{QStringLiteral("fillType"), "1"}, {QStringLiteral("fillGradient"), gradientOfStops(1200000)}}; }),
         .lines = {kNotValid + QStringLiteral("it holds more than 2097152 values")},
         .peakMiB = 600},
        {.name = "gradientOf5000Stops",
         .prepare = project([] { return Values{{QStringLiteral("fillType"), "1"}, {QStringLiteral("fillGradient"), gradientOfStops(5000)}}; }),
         .lines = {kNotValid + QStringLiteral("a gradient has 5000 colour stops, more than the 1024 one gradient may hold")}},
        {.name = "collectionOf20000Faces",
         .prepare = projectWithCollection(20000),
         .lines = {QStringLiteral("Font 'Nofont' missing from system and substitution is not switched on in the project")},
         .errorHas = QStringLiteral("Font file '{dir}/faces.ttc' claims 20000 faces; only the first 256 are read")},
        // FreeType refuses a collection claiming more faces than its bytes could describe.
        {.name = "collectionOf70000Faces",
         .prepare = projectWithCollection(70000),
         .lines = {QStringLiteral("Font 'Nofont' missing from system and substitution is not switched on in the project")},
         .errorHas = QStringLiteral("Font file '{dir}/faces.ttc' is not read: it claims 70000 faces, more than a "
                                    "collection of ")},
        // Every setting in range, but each render would need a gigabyte of layers.
        {.name = "blurOf2040Around12Points",
         .prepare = project([gradient] { return Values{{QStringLiteral("currentFont"), "{\"$class\": \"Font\", \"family\": \"DejaVu Sans\", \"pointSize\": 12, "
                                                             "\"postScriptName\": \"DejaVuSans\"}"},
                             {QStringLiteral("currentFontSize"), "12"}, {QStringLiteral("includedGlyphs"), "\"ABCD\""},
                             {QStringLiteral("shadow"), "true"}, {QStringLiteral("shadowBlurRadius"), "2040"},
                             {QStringLiteral("innerShadow"), "true"}, {QStringLiteral("innerShadowBlurRadius"), "2040"},
                             {QStringLiteral("outline"), "true"}, {QStringLiteral("outlineWidth"), "8"},
                             {QStringLiteral("fillType"), "1"}, {QStringLiteral("fillGradient"), gradient},
                             {QStringLiteral("outlineFillType"), "1"}, {QStringLiteral("outlineGradient"), gradient}}; },
                            {QStringLiteral("-ol")}),
         .lines = {QStringLiteral("re:The glyph bitmaps could need \\d+ MiB, more than the 1024 MiB one run may use: lower "
                                  "the font size, the number of glyphs, the padding, the outline or the shadow")}},
        // Writes that fail: nothing of the run replaces the earlier files.
        {.name = "fullDisk",
         .prepare = project(),
         .lines = {QStringLiteral("Could not write '{dir}/out/x.png': File too large")},
         .fileSizeLimit = 700},
        {.name = "folderWhereThePictureGoes",
         .prepare = [](const QString& folder) {
             EXPECT_TRUE(QFile::remove(folder + QStringLiteral("/out/x.png")));
             EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/out/x.png")));
             return project()(folder);
         },
         .lines = {QStringLiteral("Could not write '{dir}/out/x.png': Is a directory")}},
        {.name = "folderThatTakesNoFiles",
         .prepare = [](const QString& folder) {
             return QStringList{project()(folder).first(), QStringLiteral("/sys/kernel/x"), QStringLiteral("-nk")};
         },
         .lines = {QStringLiteral("Could not write '/sys/kernel/x.fnt': Permission denied")}},
        {.name = "nameOf256Characters",
         .prepare = [](const QString& folder) {
             return QStringList{project()(folder).first(), folder + QStringLiteral("/out/") + QString(256, u'n'),
                                QStringLiteral("-nk")};
         },
         .lines = {QStringLiteral("Could not write '{dir}/out/") + QString(256, u'n') + QStringLiteral(".fnt': File name too long")}},
        // Output names refused before anything is read or written.
        {.name = "outputEndingInASeparator",
         .prepare = [](const QString& folder) { return QStringList{project()(folder).first(), QStringLiteral("out/"), QStringLiteral("-nk")}; },
         .lines = {QStringLiteral("The output 'out/' names a folder; give the base name of the files to write, as in 'folder/font'")}},
        {.name = "outputOfTheHomeFolder",
         .prepare = [](const QString& folder) { return QStringList{project()(folder).first(), QStringLiteral("~/"), QStringLiteral("-nk")}; },
         .lines = {QStringLiteral("The output '~/' names a folder; give the base name of the files to write, as in 'folder/font'")}},
        {.name = "outputOfTheWorkingFolder",
         .prepare = [](const QString& folder) { return QStringList{project()(folder).first(), QStringLiteral("."), QStringLiteral("-nk")}; },
         .lines = {QStringLiteral("The output '.' names a folder; give the base name of the files to write, as in 'folder/font'")}},
        {.name = "outputOfAnExistingFolder",
         .prepare = [](const QString& folder) {
             return QStringList{project()(folder).first(), folder + QStringLiteral("/out"), QStringLiteral("-nk")};
         },
         .lines = {QStringLiteral("The output '{dir}/out' names a folder; give the base name of the files to write, as in 'folder/font'")}},
        {.name = "outputNameWithAQuote",
         .prepare = [](const QString& folder) {
             return QStringList{project()(folder).first(), folder + QStringLiteral("/out/a\"b"), QStringLiteral("-nk")};
         },
         .lines = {QStringLiteral("The output name 'a\"b' holds a double quote or a control character, which control files cannot carry")}},
        {.name = "outputNameWithALineBreak",
         .prepare = [](const QString& folder) {
             return QStringList{project()(folder).first(), folder + QStringLiteral("/out/a\nb"), QStringLiteral("-nk")};
         },
         .lines = {QStringLiteral("The output name 'a?b' holds a double quote or a control character, which control files cannot carry")}},
    };
}

class ResourceBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ResourceBounds, endsQuicklyWithItsLineWithinItsMemoryAndKeepsTheEarlierFiles)
{
    const BoundsCase& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path();
    for (const char* sub : {"project", "out", "cwd"})
        ASSERT_TRUE(QDir(folder).mkpath(QLatin1String(sub)));
    for (const char* name : {"x.fnt", "x.png"})
        ASSERT_TRUE(test::writeBytes(folder + QStringLiteral("/out/") + QLatin1String(name), kEarlier));
    const QStringList arguments = c.prepare(folder);

    const ChildRun run = runChild(folder, arguments, c.fileSizeLimit);

    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 1) << run.lines.join(u'\n').toStdString();
    ASSERT_EQ(run.lines.size(), c.lines.size()) << run.lines.join(u'\n').toStdString();
    for (qsizetype i = 0; i < c.lines.size(); ++i) {
        const QString expected = QString(c.lines.at(i)).replace(QStringLiteral("{dir}"), folder);
        if (expected.startsWith(QStringLiteral("re:"))) {
            const QRegularExpression pattern(QStringLiteral("^") + expected.mid(3) + QStringLiteral("$"));
            EXPECT_TRUE(pattern.match(run.lines.at(i)).hasMatch()) << run.lines.at(i).toStdString();
        } else {
            EXPECT_EQ(run.lines.at(i).toStdString(), expected.toStdString());
        }
    }
    if (!c.errorHas.isEmpty()) {
        EXPECT_TRUE(run.standardError.contains(QString(c.errorHas).replace(QStringLiteral("{dir}"), folder)))
            << run.standardError.toStdString();
    }
    // The sanitizers keep shadow memory and freed blocks of their own.
    const double bound = kSanitized ? 3 * c.peakMiB + 300 : c.peakMiB;
    EXPECT_LE(run.peakMiB, bound);
    std::printf("[ peak     ] %s: %.0f MiB\n", c.name.c_str(), run.peakMiB);

    // The files of an earlier run, there before the run, are as they were; nothing new anywhere: no output, no temporary file, nothing in the working folder.
    QStringList entries;
    for (const char* sub : {"out", "cwd"}) {
        QDirIterator it(folder + QLatin1Char('/') + QLatin1String(sub), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next().mid(folder.size() + 1);
    }
    entries.sort();
    EXPECT_EQ(entries.join(u' ').toStdString(), "out/x.fnt out/x.png");
    expectEarlierSet(folder);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ResourceBounds, ::testing::ValuesIn(boundsCases()),
                         [](const auto& info) { return info.param.name; });

// Runs exporting to one base at the same time: whichever commits last leaves its whole set, so the
// control file always states the size of the picture beside it.
TEST(ConcurrentRuns, leaveTheCompleteSetOfOneRun)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = root.filePath(QStringLiteral("x"));
    QStringList projects;
    for (const char* side : {"256", "512"}) {
        projects << root.filePath(QStringLiteral("p%1.LetterkilnProject").arg(QLatin1String(side)));
        ASSERT_TRUE(test::writeBytes(projects.last(), projectWith({{QStringLiteral("autoSizeTextureAtlas"), "false"},
                                                                   {QStringLiteral("textureAtlasViewSize_width"), side},
                                                                   {QStringLiteral("textureAtlasViewSize_height"), side}})));
    }
    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const QString& project : projects) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start(QStringLiteral(LETTERKILN_BINARY), {project, base, QStringLiteral("-nk")});
        }
        for (const auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(60000));
            EXPECT_EQ(run->exitCode(), 0);
        }
        const QByteArray png = test::readBytes(base + QStringLiteral(".png"));
        ASSERT_GE(png.size(), 24);
        const QByteArray width = QByteArray::number(test::bigEndian32(png, 16));
        EXPECT_TRUE(test::readBytes(base + QStringLiteral(".fnt")).contains("scaleW=" + width + " scaleH=" + width + " "))
            << "round " << round << ": the picture is " << width.toStdString() << " wide";
    }
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden).size(), 4); // two projects, x.fnt, x.png
}

} // namespace
} // namespace lk
