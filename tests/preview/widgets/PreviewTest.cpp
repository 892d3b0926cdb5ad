// The text preview against what an engine draws from the exported font, and driven with real
// presses, drags, keys and drops.
#include "workspace/window/WindowExportTestSupport.h"
#include "workspace/WorkspaceTestSupport.h"

#include "preview/widgets/PreviewControlBar.h"
#include "preview/widgets/PreviewView.h"
#include "render/GlyphImageView.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/controls/MagnifyingScrollView.h"

#include <QComboBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <zlib.h>

using namespace lk;
using namespace lk::test;

namespace {

// What a reader of the BMFont text file knows: per character its offsets, size and advance,
// the kerning amounts and the line height.
struct FontFile {
    // All in pixels, as the file gives them; a field absent from the line reads as 0.
    struct Char {
        int xoffset, yoffset, xadvance, width, height;
    };
    QHash<int, Char> chars;
    // Keyed by the earlier character and then the one being drawn. The order matters: AV and VA
    // are separate entries.
    QHash<QPair<int, int>, int> kernings;
    int lineHeight = 0;
};

FontFile readFontFile(const QString& path)
{
    FontFile font;
    const QString text = QString::fromUtf8(fileBytes(path));
    // The word boundary stops a name from matching the tail of a longer one. Without a match the
    // capture is empty and converts to 0; xoffset=-3 gives -3.
    auto field = [](const QString& line, const char* name) {
        const QRegularExpression pattern(QStringLiteral("\\b%1=(-?\\d+)").arg(QLatin1String(name)));
        return pattern.match(line).captured(1).toInt();
    };
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The space that ends each prefix keeps the counting lines, which begin with "chars" and
        // "kernings", from being read as entries.
        if (line.startsWith(QStringLiteral("common ")))
            font.lineHeight = field(line, "lineHeight");
        else if (line.startsWith(QStringLiteral("char ")))
            font.chars.insert(field(line, "id"), {field(line, "xoffset"), field(line, "yoffset"), field(line, "xadvance"),
                                                  field(line, "width"), field(line, "height")});
        else if (line.startsWith(QStringLiteral("kerning ")))
            font.kernings.insert({field(line, "first"), field(line, "second")}, field(line, "amount"));
    }
    return font;
}

// An engine's text loop: the pen starts each line at 0, kerns against the glyph before it on the
// line, draws at pen + xoffset and line top + yoffset, and moves on by the advance.
QList<QRect> engineRectangles(const FontFile& font, const QString& text)
{
    QList<QRect> rects;
    int line = 0;
    int pen = 0;
    // No character has the code -1, so the first glyph of a line finds no kerning pair and gets 0.
    int previous = -1;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            ++line;
            pen = 0;
            previous = -1;
            continue;
        }
        // A character the font lacks leaves both the pen and the previous glyph alone, so the next
        // one kerns against the last glyph drawn.
        if (!font.chars.contains(c.unicode()))
            continue;
        const FontFile::Char glyph = font.chars.value(c.unicode());
        // Kerning moves the pen before the rectangle is taken. After an advance of 20, a pair
        // amount of -2 puts the pen at 18, and an xoffset of 1 then puts the left edge at 19.
        pen += font.kernings.value({previous, int(c.unicode())}, 0);
        rects.append(QRect(pen + glyph.xoffset, line * font.lineHeight + glyph.yoffset, glyph.width, glyph.height));
        pen += glyph.xadvance;
        previous = c.unicode();
    }
    return rects;
}

// Runs the event loop for up to 30 seconds until the cache is idle and its glyph for A has an
// image. A project without an A would time out and return false.
bool waitForGlyphs(MyDocument& document)
{
    DocumentGlyphCache& cache = document.glyphCache();
    return QTest::qWaitFor(
        [&] {
            // Being idle is not enough: a cache with no glyphs in it yet has nothing to do either.
            if (!cache.isIdle() || cache.glyphArray().empty())
                return false;
            for (const DocumentGlyphCache::Record& record : cache.glyphArray()) {
                if (record->source.character == QStringLiteral("A"))
                    return !record->render.image.isNull();
            }
            return false;
        },
        30000);
}

// Null if the scroll view holds some other kind of widget.
PreviewView* previewOf(MainWindow& window)
{
    return qobject_cast<PreviewView*>(window.previewScrollView()->content());
}

// The point of the view's widget that shows a point of the text block.
QPoint widgetPointOf(PreviewView& view, MagnifyingScrollView& scroll, QPointF inBlock)
{
    // The block is mapped into the view first and the magnification applied last: a view point of
    // (50, 40) at magnification 2 becomes (100, 80).
    return (view.blockToView().map(inBlock) * scroll.magnification()).toPoint();
}

// A PNG signature and one complete header chunk, with no pixel data after it. The 33 bytes can
// declare a picture of any size, so a reader can be tested on the declared size without a huge
// file.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    QByteArray chunk("IHDR");
    // PNG stores numbers with the highest byte first: 60000 is 0xEA60 and goes out as 00 00 EA 60.
    for (quint32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.append(char((v >> shift) & 0xff));
    // The length is passed because the zero bytes would end a plain C string after two characters.
    chunk.append("\x08\x06\x00\x00\x00", 5);
    // The checksum covers the chunk's type and data but not its length, so the length is kept out
    // of this buffer. With a wrong checksum a reader could reject the file before it looks at the
    // size.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The length counts the 13 data bytes alone, two sizes of 4 and 5 more, without the 4 letters
    // of the type.
    png.append("\x00\x00\x00\x0d", 4);
    png.append(chunk);
    for (int shift = 24; shift >= 0; shift -= 8)
        png.append(char((crc >> shift) & 0xff));
    return png;
}

// Plays a whole drag: the enter event first, and the drop only if the target accepted it. Both
// events just point to the mime data on the stack, which works because sendEvent returns after
// they are handled.
void dropFile(QWidget* target, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Qt delivers no drop to a widget that refused the drag, so sending one anyway would test
    // something a user cannot do.
    if (!enter.isAccepted())
        return;
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

// Qt Test runs each private slot as a test of its own and calls cleanup after each, so no window
// carries over to the next. The temporary folder is shared by all of them and goes with the
// object.
class PreviewTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_temp;

    // Returns null if the project does not open or its glyphs are not ready in time, so callers
    // check the result first. On success the text is already laid out and textLayout can be read
    // at once.
    MainWindow* openPreview(const QString& text)
    {
        MainWindow* window = openProjectCopy(defaultProjectPath(), m_temp);
        if (!window)
            return nullptr;
        window->show();
        window->showCentreView(MainWindow::PreviewView);
        // The text is set only once the glyphs are there, so the layout made by the grab below
        // works from rendered glyphs.
        if (!waitForGlyphs(window->document()))
            return nullptr;
        previewOf(*window)->setPreviewText(text);
        previewOf(*window)->grab(); // lays the text out
        return window;
    }

private Q_SLOTS:
    void cleanup() { closeAllWindows(); }

    // Exports the project with the command-line program in a process of its own, replays the text
    // from that file alone, and expects the window to place each glyph on the same pixels.
    void glyphsSitWhereAnEngineDrawsThemFromTheExportedFont()
    {
        const QString lineFolder = m_temp.filePath(QStringLiteral("line"));
        QDir().mkpath(lineFolder);
        QProcess line;
        line.start(QStringLiteral(LETTERKILN_BINARY),
                   {defaultProjectPath(), lineFolder + QStringLiteral("/font"), QStringLiteral("-fo"),
                    QStringLiteral("PlainText-fnt")});
        QVERIFY(line.waitForFinished(60000));
        QCOMPARE(line.exitCode(), 0);
        const FontFile font = readFontFile(lineFolder + QStringLiteral("/font.fnt"));
        // With no kerning in the file, a preview that ignores kerning would pass as well.
        QVERIFY(!font.kernings.isEmpty());

        for (const QString& text : {QStringLiteral("AVA To WAVE, Ty."), QStringLiteral("AVA To\nWAVE, Ty.\n\nT\u00e9 \u20ac")}) {
            MainWindow* window = openPreview(text);
            QVERIFY(window);
            const PreviewTextLayout& layout = previewOf(*window)->textLayout();
            const QList<QRect> expected = engineRectangles(font, text);
            // The loop below uses one index for both lists, so their lengths have to agree first.
            QCOMPARE(int(layout.glyphs.size()), int(expected.size()));
            for (qsizetype i = 0; i < expected.size(); ++i) {
                // A space draws nothing (the window never renders one); its advance shows in the
                // glyphs after it.
                if (layout.glyphs[size_t(i)].glyph->source.charID == 0x20)
                    continue;
                QVERIFY2(
                    layout.glyphs[size_t(i)].imageRect == expected[i],
                    qPrintable(
                        QStringLiteral("glyph %1 (%2)").arg(i).arg(layout.glyphs[size_t(i)].glyph->source.character)));
            }
            // The layout belongs to the view, so this is the last look at it before the windows
            // close.
            QCOMPARE(layout.lineHeight, font.lineHeight);
            closeAllWindows();
        }
    }

    void pressingAGlyphSelectsItAndTheArrowsNudgeItWithUndo()
    {
        MainWindow* window = openPreview(QStringLiteral("AVA"));
        QVERIFY(window);
        PreviewView* view = previewOf(*window);
        MagnifyingScrollView* scroll = window->previewScrollView();
        DocumentGlyphCache& cache = window->document().glyphCache();
        // A copy, so its rectangle keeps the place from before the nudges, while its glyph still
        // refers to the one being edited.
        const PreviewGlyphPlacement v = view->textLayout().glyphs.at(1);
        QCOMPARE(v.glyph->source.character, QStringLiteral("V"));

        QTest::mouseClick(view, Qt::LeftButton, {}, widgetPointOf(*view, *scroll, QRectF(v.imageRect).center()));
        QCOMPARE(cache.selectedGlyph(), v.glyph);

        QTest::keyClick(view, Qt::Key_Right);
        // Shift makes the step 10 instead of 1, and up is negative in the glyph's y offset.
        QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(v.glyph->adjustments.xOffsetDelta, 1.0);
        QCOMPARE(v.glyph->adjustments.yOffsetDelta, -10.0);
        QCOMPARE(window->document().undoStack().undoText(), QStringLiteral("Glyph Y Offset"));
        // Painting again lays the text out with the new offsets; the layout is read only after
        // that.
        view->grab();
        QCOMPARE(view->textLayout().glyphs.at(1).imageRect.topLeft(), v.imageRect.topLeft() + QPoint(1, -10));
        // Each key press is an undo step of its own, so it takes two to get back to zero.
        window->document().undoStack().undo();
        window->document().undoStack().undo();
        QCOMPARE(v.glyph->adjustments.xOffsetDelta, 0.0);
        QCOMPARE(v.glyph->adjustments.yOffsetDelta, 0.0);

        // A press beside every glyph clears the selection; without one the keys do nothing.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!cache.selectedGlyph());
        // The two undone nudges are still on the stack. A new step would replace both, so even
        // then the count would change.
        const int steps = window->document().undoStack().count();
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(window->document().undoStack().count(), steps);
    }

    void draggingMovesTheBlockByWholePointsAndSelectsNothing()
    {
        MainWindow* window = openPreview(QStringLiteral("AVA"));
        QVERIFY(window);
        PreviewView* view = previewOf(*window);
        MagnifyingScrollView* scroll = window->previewScrollView();
        const QPointF before = view->renderPoint();
        // The press lands on a glyph on purpose: without the movement that follows it would select
        // that glyph.
        const QPoint start = widgetPointOf(*view, *scroll, QRectF(view->textLayout().glyphs.at(0).imageRect).center());
        QTest::mousePress(view, Qt::LeftButton, {}, start);
        // A move changes no button, so the left one is named only among those held down.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(30, 20)), view->mapToGlobal(QPointF(start + QPoint(30, 20))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, {}, start + QPoint(30, 20));
        // The origin counts upwards.
        QCOMPARE(view->renderPoint(), before + QPointF(30, -20));
        QVERIFY(!window->document().glyphCache().selectedGlyph());
    }

    void sizeMenuAndBackgroundPicture()
    {
        MainWindow* window = openPreview(QStringLiteral("AVA"));
        QVERIFY(window);
        PreviewView* view = previewOf(*window);
        auto* bar = window->findChild<PreviewControlBar*>();
        QVERIFY(bar);
        QCOMPARE(view->originalSize(), QSize(480, 320));
        bar->sizeMenu()->setFocus();
        // Real keys on the menu also test its connection to the view, which setting the view's
        // index directly would bypass.
        QTest::keyClick(bar->sizeMenu(), Qt::Key_Down);
        QTest::keyClick(bar->sizeMenu(), Qt::Key_Down);
        QCOMPARE(view->previewSizePopupIndex(), 3);
        QCOMPARE(view->originalSize(), QSize(960, 640));

        QImage picture(300, 200, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        // The capital letters show that the file type is recognised whatever the case of its
        // extension.
        const QString picturePath = m_temp.filePath(QStringLiteral("Backdrop.JPG"));
        QVERIFY(picture.save(picturePath, "JPG"));
        dropFile(view, picturePath);
        QCOMPARE(view->originalSize(), QSize(300, 200));
        QCOMPARE(view->previewSizePopupIndex(), int(PreviewView::kBackgroundSizeIndex));
        QCOMPARE(window->document().undoStack().undoText(), QStringLiteral("Set Background Picture"));
        QVERIFY(bar->clearImageButton()->isEnabled());

        QTest::mouseClick(bar->clearImageButton(), Qt::LeftButton);
        // Clearing goes back to 320 x 480, not to the 960 x 640 chosen before the picture was
        // dropped.
        QCOMPARE(view->originalSize(), QSize(320, 480));
        QVERIFY(!window->document().model().modelDictionary().contains(QStringLiteral("bgImage")));
        QCOMPARE(window->document().undoStack().undoText(), QStringLiteral("Clear Background Picture"));
        QVERIFY(window->document().isEdited());
        // Undo brings the picture itself back along with its size, and the refusals below are
        // measured against this state.
        window->document().undoStack().undo();
        QCOMPARE(view->originalSize(), QSize(300, 200));

        // Refused: not a picture type, unreadable, a picture that declares 60000 x 60000, and a
        // readable one wider than a preview may be.
        const QString text = m_temp.filePath(QStringLiteral("notes.txt"));
        const QString corrupt = m_temp.filePath(QStringLiteral("corrupt.png"));
        const QString huge = m_temp.filePath(QStringLiteral("huge.png"));
        const QString wide = m_temp.filePath(QStringLiteral("wide.png"));
        // One pixel over the limit and only 4 high, so the width alone has to be the reason for
        // refusing it.
        QImage strip(PreviewView::kMaxBackgroundSide + 1, 4, QImage::Format_ARGB32);
        strip.fill(Qt::red);
        QVERIFY(strip.save(wide, "PNG"));
        // At 4 bytes a pixel the declared 60000 x 60000 would take 14.4 billion bytes, so the size
        // has to be judged from the header, before any pixels are allocated.
        for (const auto& [path, bytes] : {std::pair{text, QByteArray("hello")}, std::pair{corrupt, QByteArray("\x89PNGjunk")},
                                          std::pair{huge, pngHeaderOnly(60000, 60000)}}) {
            // The file closes at the end of each pass, so its bytes are on disk before the drops
            // below read them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const int steps = window->document().undoStack().count();
        // After each refusal the earlier picture must still be in place and there must be nothing
        // new to undo.
        for (const QString& path : {text, corrupt, huge, wide}) {
            dropFile(view, path);
            QCOMPARE(view->originalSize(), QSize(300, 200));
            QCOMPARE(window->document().undoStack().count(), steps);
        }
        // The three that looked like pictures were read and refused with an alert each.
        QCOMPARE(openAlerts().size(), 3);
    }

    void thePreviewStateIsSavedWithTheProject()
    {
        MainWindow* window = openPreview(QStringLiteral("AVA"));
        QVERIFY(window);
        PreviewView* view = previewOf(*window);
        auto* bar = window->findChild<PreviewControlBar*>();
        bar->textField()->setFocus();
        // Selecting everything makes the typed word replace AVA instead of adding to it.
        bar->textField()->selectAll();
        QTest::keyClicks(bar->textField(), QStringLiteral("Kept"));
        bar->sizeMenu()->setFocus(); // leaving the field stores the text
        QCOMPARE(window->document().model().modelDictionary().stringForKey(QStringLiteral("previewText")),
                 QStringLiteral("Kept"));
        view->setPreviewSizePopupIndex(4);
        view->setRenderPoint(QPointF(12, -7));
        window->saveDocument();
        // The path is copied out first, because the window is not used once it has been closed.
        const QString path = window->document().filePath();
        // Closing everything makes sure the values checked below come from the saved file and not
        // from a document still open.
        closeAllWindows();

        MainWindow* reopened = QMDocumentController::shared().openDocument(path);
        QVERIFY(reopened);
        PreviewView* again = previewOf(*reopened);
        QCOMPARE(again->previewText(), QStringLiteral("Kept"));
        QCOMPARE(again->previewSizePopupIndex(), 4);
        QCOMPARE(again->renderPoint(), QPointF(12, -7));
    }

    void aLongTextIsLaidOutWithEveryGlyph()
    {
        QString text;
        // Every 61st character is a line break and the rest run from ! (33) to z (122). That makes
        // 163 breaks and 9837 other characters.
        for (int i = 0; i < 10000; ++i)
            text += QChar(i % 61 == 60 ? u'\n' : char16_t(u'!' + i % 90));
        MainWindow* window = openPreview(text);
        QVERIFY(window);
        const PreviewTextLayout& layout = previewOf(*window)->textLayout();
        // The text does not end in a break, so there is one line more than breaks: 164.
        QCOMPARE(layout.lineCount, int(text.count(QLatin1Char('\n'))) + 1);
        // The bound lies below 9837 to leave room for characters the font does not have.
        QVERIFY(layout.glyphs.size() > 9000);
    }
};

LK_REGISTER_QT_TEST(PreviewTest);

#include "PreviewTest.moc"
