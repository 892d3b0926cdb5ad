// A project holding values this program cannot read (a picture that does not decode, a record of
// an unknown class): the window names them once and every save writes them back as they were.
#include "workspace/WorkspaceTestSupport.h"
#include "workspace/window/WindowDriving.h"

#include "platform/Image.h"
#include "platform/JsonText.h"

#include <QTemporaryDir>

using namespace lk;

namespace {

QVariantMap jsonOf(const QByteArray& text)
{
    return parseJson(text, 64).value.toMap();
}

// The PNG of a small picture cut off after its header: it declares 40 x 30 pixels and holds none.
QString pictureCutOffAfterItsHeader()
{
    QImage picture(40, 30, QImage::Format_RGBA8888);
    picture.fill(Qt::red);
    return QString::fromLatin1(Image(picture).pngData().left(41).toBase64());
}

QVariantMap unreadPicture()
{
    return QVariantMap{{QStringLiteral("$class"), QStringLiteral("Image")},
                       {QStringLiteral("png"), pictureCutOffAfterItsHeader()},
                       {QStringLiteral("size"), QVariantList{qint64(40), qint64(30)}}};
}

} // namespace

class UnreadValuesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void cleanup() { test::closeAllWindowsUnsaved(); }

    void whatCouldNotBeReadIsNamedOnceAndSurvivesEverySave()
    {
        QVariantMap project = jsonOf(test::fileBytes(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject"))));
        project.insert(QStringLiteral("fillType"), qint64(2));
        project.insert(QStringLiteral("fillImage"), unreadPicture());
        project.insert(QStringLiteral("bgImage"), unreadPicture());
        project.insert(QStringLiteral("futureSetting"),
                       QVariantMap{{QStringLiteral("$class"), QStringLiteral("Hologram")}, {QStringLiteral("depth"), 3.5}});
        project.insert(QStringLiteral("glyphMetrics"),
                       QVariantMap{{QStringLiteral("a"), QVariantMap{{QStringLiteral("manualImage"), true},
                                                                     {QStringLiteral("image"), unreadPicture()},
                                                                     {QStringLiteral("xAdvanceDelta"), qint64(2)}}}});
        const QString path = m_dir.filePath(QStringLiteral("unread.LetterkilnProject"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(writeJson(project));
        file.close();

        MainWindow* window = test::openProjectWindow(path);
        QVERIFY(window);
        const QString alert = test::takeAlert(window);
        for (const char* name : {"fillImage (Image)", "bgImage (Image)", "futureSetting (Hologram)",
                                 "glyphMetrics \u203a a \u203a image (Image)"})
            QVERIFY2(alert.contains(QString::fromUtf8(name)), qPrintable(alert));

        // An edit elsewhere, saved by autosave: every unread value is in the file as it was.
        MyDocument& document = window->document();
        document.setAutosaveDelay(10);
        document.model().setValue(QStringLiteral("glyphPadding"), qint64(4));
        QTRY_VERIFY(!document.isEdited());
        const QVariantMap saved = jsonOf(test::fileBytes(path));
        QCOMPARE(saved.value(QStringLiteral("glyphPadding")), QVariant(qint64(4)));
        for (const char* key : {"fillImage", "bgImage", "futureSetting"})
            QCOMPARE(saved.value(QString::fromLatin1(key)), project.value(QString::fromLatin1(key)));
        const auto glyphEntry = [](const QVariantMap& settings) {
            return settings.value(QStringLiteral("glyphMetrics")).toMap().value(QStringLiteral("a"));
        };
        QCOMPARE(glyphEntry(saved), glyphEntry(project));

        // A picture the user then chooses replaces the unread one, as any edit of the key does.
        QImage picture(4, 4, QImage::Format_RGBA8888);
        picture.fill(Qt::blue);
        document.model().setValue(QStringLiteral("fillImage"), QVariant::fromValue(Image(picture)));
        QTRY_VERIFY(!document.isEdited());
        QCOMPARE(jsonOf(test::fileBytes(path)).value(QStringLiteral("fillImage")).toMap().value(QStringLiteral("png")),
                 QVariant(QString::fromLatin1(Image(picture).pngData().toBase64())));
        QCOMPARE(jsonOf(test::fileBytes(path)).value(QStringLiteral("bgImage")), project.value(QStringLiteral("bgImage")));
    }
};

LK_REGISTER_QT_TEST(UnreadValuesTest);

#include "UnreadValuesTest.moc"
