// Writers report a file they could not write and never leave a broken one behind. The
// tests may run as root, which ignores permission bits, so the failures are made in ways
// that hold for every user: a path through a regular file, and a file-size limit that
// stops the write into the temporary file before it could replace the old one.

#include "WriterTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace lk::test {
namespace {

// Lowers the soft file-size limit of this process for the life of the object; writing past
// it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        applied_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool applied() const { return applied_; }

private:
    rlimit saved_{};
    bool applied_ = false;
    void (*previousHandler_)(int) = SIG_DFL;
};

bool writeFileForTest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("placeholder") == 11;
}

const QString xmlWriteError = QStringLiteral("Error occurred while trying to write the XML control file");

void expectWriterError(const WriterCase& writer, const std::optional<ExportError>& error)
{
    ASSERT_TRUE(error.has_value());
    if (std::string(writer.name) == "xml") {
        EXPECT_EQ(error->description, xmlWriteError);
    } else {
        EXPECT_FALSE(error->description.isEmpty());
    }
}

TEST(WriteFailure, RecordWithoutControlFileNameWritesNothing)
{
    for (const WriterCase& writer : allWriters()) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir folder;
        ExportRecord record = letterARecord(QString());
        record.controlFileName.reset();
        expectWriterError(writer, writer.write(record));
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
    }
}

TEST(WriteFailure, FolderThatIsARegularFileGivesAnError)
{
    QTemporaryDir folder;
    const QString notAFolder = folder.filePath(QStringLiteral("plain-file"));
    ASSERT_TRUE(writeFileForTest(notAFolder));
    for (const WriterCase& writer : allWriters()) {
        SCOPED_TRACE(writer.name);
        expectWriterError(writer, writer.write(letterARecord(notAFolder + QStringLiteral("/font.fnt"))));
    }
    EXPECT_EQ(fileBytes(notAFolder), "placeholder");
}

TEST(WriteFailure, FailedReplacementLeavesTheEarlierFileUntouched)
{
    for (const WriterCase& writer : allWriters()) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("font.out"));
        ASSERT_FALSE(writer.write(letterARecord(path)));
        const QByteArray firstVersion = fileBytes(path);
        ASSERT_GT(firstVersion.size(), 0);

        std::optional<ExportError> error;
        {
            const FileSizeLimit limit(8);
            ASSERT_TRUE(limit.applied());
            error = writer.write(carefulLettersRecord(path));
        }
        expectWriterError(writer, error);
        EXPECT_EQ(fileBytes(path), firstVersion);
        // No temporary file stays beside it.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("font.out")});
    }
}

TEST(WriteFailure, LetterThatXmlCannotHoldIsReportedInsteadOfWrittenBroken)
{
    // XML 1.0 has no form for most control characters, not even as a character reference.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("font.xml"));
    ASSERT_FALSE(QMBMFontExportXML::exportWithAttributes(letterARecord(path), "xml"));
    const QByteArray firstVersion = fileBytes(path);
    ExportRecord record = letterARecord(path);
    record.exportGlyphs.push_back(glyph(1, 0, 0, 4, 4, 0, 0, 4, QString(QChar(1))));
    const std::optional<ExportError> error = QMBMFontExportXML::exportWithAttributes(record, "xml");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->description, xmlWriteError);
    EXPECT_EQ(fileBytes(path), firstVersion);
}

} // namespace
} // namespace lk::test
