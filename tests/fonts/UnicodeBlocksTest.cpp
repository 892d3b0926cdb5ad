// The block list and the character grid built on a family: which lines make blocks, which
// characters make cells, and which blocks a family lists.
#include "support/QtTestClasses.h"

#include "fonts/FontCatalogueSource.h"

#include "fonts/QMFontManager.h"

#include <QTest>
#include <algorithm>

using namespace lk;

// The tests climb from the parser to the shipped list, then to the cells and counts of one family,
// and last to the whole catalogue. The middle ones bring their own blocks, so a change to the
// shipped list does not disturb them.
class UnicodeBlocksTest : public QObject {
    Q_OBJECT

private:
    // Takes the blocks by value so a test can write them as a braced list, then moves them into
    // the shared constant list the entry is given.
    static FontCatalogueEntry dejaVuWith(std::vector<QMUnicodeBlock> blocks)
    {
        return FontCatalogueEntry(QStringLiteral("DejaVu Sans"), {},
                           std::make_shared<const std::vector<QMUnicodeBlock>>(std::move(blocks)),
                           installedFontSource());
    }

private Q_SLOTS:
    void linesWithoutTheLayoutAreSkipped()
    {
        // Each line tries one rule. Two digits are too few and seven too many, while four, five
        // and six pass. A sign is refused although common number parsers accept it, and so are an
        // end below its start and a value above 10FFFF.
        const QByteArray text = "0041..005A;Capitals\n"
                                "0061..007A; small letters\n"
                                "\n"
                                "00G0..00FF;Not hexadecimal\n"
                                "0100..017F\n"
                                "01;Short\n"
                                "+041..005A;Signed\n"
                                "0370..03FF;Greek;and more\n"
                                "1F600..1F64F;Emoticons\n"
                                "20000..2A6DF;CJK Unified Ideographs Extension B\n"
                                "10FFFF..10FFFF;Last\n"
                                "110000..110001;Beyond Unicode\n"
                                "1234567..1234568;Too many digits\n"
                                "0080..007F;Backwards\n";
        const std::vector<QMUnicodeBlock> blocks = parseUnicodeBlockList(text);
        // The name is everything after the first semicolon, unchanged: the leading space of "
        // small letters" and the second semicolon of "Greek;and more" both survive. A block of a
        // single character, 10FFFF to 10FFFF, is valid.
        const std::vector<QMUnicodeBlock> expected{
            {QStringLiteral("Capitals"), 0x41, 0x5A},
            {QStringLiteral(" small letters"), 0x61, 0x7A},
            {QStringLiteral("Greek;and more"), 0x370, 0x3FF},
            {QStringLiteral("Emoticons"), 0x1F600, 0x1F64F},
            {QStringLiteral("CJK Unified Ideographs Extension B"), 0x20000, 0x2A6DF},
            {QStringLiteral("Last"), 0x10FFFF, 0x10FFFF},
        };
        QCOMPARE(blocks, expected);
    }

    void theShippedListHoldsTheBlocksOfPlanesZeroToTwoInOrder()
    {
        const QMUnicodeBlockList blocks = readUnicodeBlockList();
        // A lower bound, so a list that gains blocks still passes.
        QVERIFY(blocks->size() > 300);
        QCOMPARE(blocks->front(), (QMUnicodeBlock{QStringLiteral("Basic Latin"), 0x0000, 0x007F}));
        QVERIFY(std::find(blocks->begin(), blocks->end(), QMUnicodeBlock{QStringLiteral("Emoticons"), 0x1F600, 0x1F64F})
                != blocks->end());
        QCOMPARE(blocks->back().end, char32_t(0x2FA1F)); // CJK Compatibility Ideographs Supplement
        // Strictly below means the blocks neither overlap nor touch at a shared character. The
        // loop starts at 1 because each block is compared with the one before it.
        for (size_t i = 1; i < blocks->size(); ++i)
            QVERIFY2((*blocks)[i - 1].end < (*blocks)[i].start, qPrintable((*blocks)[i].name));
    }

    void cellsAreTheCharactersTheFamilyHasSixToARow()
    {
        // Of these six blocks three are expected to remain: Capitals, Newlines and format, and
        // Emoticons, in the order given. The indexes 0, 1 and 2 below rely on that order.
        FontCatalogueEntry entry = dejaVuWith({{QStringLiteral("Capitals"), 0x41, 0x5A},
                                        {QStringLiteral("Controls"), 0x00, 0x1F},
                                        {QStringLiteral("Newlines and format"), 0x2028, 0x202F},
                                        {QStringLiteral("Private use"), 0xE000, 0xE0FF},
                                        {QStringLiteral("Emoticons"), 0x1F600, 0x1F64F},
                                        {QStringLiteral("Tags"), 0xE0000, 0xE007F}});
        // Stops here if the machine lacks the font, since the cells below depend on its glyphs.
        QVERIFY(entry.hasFont());
        std::vector<QMUnicodeGlyphBlock>& blocks = entry.blocks();
        // Control and format characters and characters the font has no glyph for make no cell;
        // a block without cells is not listed.
        QCOMPARE(blocks.size(), size_t(3));
        const QMUnicodeGlyphBlock& capitals = blocks[0];
        // 26 letters at six to a row fill four rows and leave two, hence five rows. Z is index 25,
        // and 25 = 4 * 6 + 1 puts it at row 4, column 1.
        QCOMPARE(capitals.rowCount(), 5);
        QCOMPARE(capitals.cellAt(0, 0)->charId, char32_t('A'));
        QCOMPARE(capitals.cellAt(4, 1)->charId, char32_t('Z'));
        QVERIFY(!capitals.cellAt(4, 2));
        // Column 6 lies outside the row. Without a check on the column, 0 * 6 + 6 would wrongly
        // reach G, the first cell of row 1.
        QVERIFY(!capitals.cellAt(0, 6));
        // Row 1, column 0 is index 6, the letter G. The cell must carry the font's own glyph
        // index, which is a different number from the character code.
        QCOMPARE(capitals.cellAt(1, 0)->glyphId, entry.displayFont().glyphIndexForCharacter(u'G'));
        // U+2028 and U+2029 are newlines, U+202A to U+202E format characters: only the
        // narrow no-break space U+202F is left.
        QCOMPARE(blocks[1].cells.size(), size_t(1));
        QCOMPARE(blocks[1].cells[0].charId, char32_t(0x202F));
        // Beyond U+FFFF: every emoticon the font draws, with its glyph and its whole text.
        const QMUnicodeGlyphBlock& emoticons = blocks[2];
        QCOMPARE(emoticons.name, QStringLiteral("Emoticons"));
        // The range has 80 places, 1F600 to 1F64F; the bound leaves room for emoticons the font
        // does not draw.
        QVERIFY(emoticons.cells.size() > 50);
        const QMGlyphCell* grinning = emoticons.cellAt(0, 0);
        QCOMPARE(grinning->charId, char32_t(0x1F600));
        // In a QString this character takes two UTF-16 units, so a text cut to one unit would fail
        // here.
        QCOMPARE(grinning->character(), QStringLiteral("\U0001F600"));
        QCOMPARE(grinning->glyphId, entry.displayFont().glyphIndexForCharacter(U'\U0001F600'));
    }

    void selectedCountsFollowTheIncludedRecords()
    {
        // Capitals lies wholly inside Latin, so one character can count in two blocks at once.
        FontCatalogueEntry entry = dejaVuWith({{QStringLiteral("Capitals"), 0x41, 0x5A},
                                        {QStringLiteral("Latin"), 0x20, 0x7E},
                                        {QStringLiteral("Emoticons"), 0x1F600, 0x1F64F}});
        std::vector<QMIncludedGlyph> records(4);
        records[0].charId = 'A';
        records[1].charId = 'q';
        records[2].charId = 0x4E00; // in no block
        records[3].charId = 0x1F600;
        // The sync comes before the blocks are first asked for, so the marks have to be present in
        // what blocks() then returns.
        entry.syncSelectedGlyphsWithIncludedGlyphsArray(records);
        std::vector<QMUnicodeGlyphBlock>& blocks = entry.blocks();
        // A is in Capitals and Latin, q in Latin alone: counts 1 and 2. U+4E00 falls in none of
        // the three and is passed over.
        QCOMPARE(blocks[0].selectedCount, 1);
        QCOMPARE(blocks[1].selectedCount, 2);
        // The emoticon counts in its own block only: U+F600 is not its low half's block.
        QCOMPARE(blocks[2].selectedCount, 1);
        QVERIFY(blocks[2].cellForCharacter(0x1F600)->selected);
        QVERIFY(blocks[0].cellForCharacter('A')->selected);
        QVERIFY(blocks[1].cellForCharacter('A')->selected);
        // One call has to reach both overlapping blocks: the count is checked in Capitals and the
        // mark in Latin, where q stays selected.
        entry.decrementSelectedCountOnBlocksContainingUnichar('A');
        QCOMPARE(blocks[0].selectedCount, 0);
        QVERIFY(!blocks[1].cellForCharacter('A')->selected);
        // A sync replaces the earlier state instead of adding to it, so an empty list clears the
        // marks. The blocks reference taken earlier is read again here and must show the change.
        entry.syncSelectedGlyphsWithIncludedGlyphsArray({});
        QCOMPARE(blocks[1].selectedCount, 0);
        QVERIFY(!blocks[1].cellForCharacter('q')->selected);
    }

    void theCatalogueHasEveryFamilyWithItsFacesAndKerningFlag()
    {
        const QMFontEntries entries = QMFontManager::availableFonts();
        // The test machine has DejaVu alone.
        QStringList families;
        for (const auto& entry : entries)
            families.append(entry->family);
        // Compares two ordered lists, so the families must also come in the order the font service
        // gives them.
        QCOMPARE(families, FontService::availableFontFamilies());
        for (const auto& entry : entries) {
            QCOMPARE(entry->typefaces().size(), FontService::availableMembersOfFontFamily(entry->family).size());
            // Comparing with the first entry is enough to show that the entries agree on their
            // blocks. front() is reached only when there is at least one entry.
            QVERIFY(entry->blockDefinitions == entries.front()->blockDefinitions);
        }
        // A family that is not there gives a null pointer, so each find is verified before its
        // result is followed. Both returns must have the same type for the lambda to compile.
        auto find = [&](const QString& family) {
            for (const auto& entry : entries) {
                if (entry->family == family)
                    return entry;
            }
            return std::shared_ptr<FontCatalogueEntry>();
        };
        QVERIFY(find(QStringLiteral("DejaVu Sans")));
        // Sans and Sans Mono together show both values of the flag, so a constant answer fails one
        // of the two checks.
        QVERIFY(find(QStringLiteral("DejaVu Sans"))->hasKerning());
        QVERIFY(find(QStringLiteral("DejaVu Sans Mono")));
        QVERIFY(!find(QStringLiteral("DejaVu Sans Mono"))->hasKerning());
        QVERIFY(find(QStringLiteral("DejaVu Sans"))->typefaces().contains(QStringLiteral("Bold")));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below for the
// meta-object code to be built.
LK_REGISTER_QT_TEST(UnicodeBlocksTest);

#include "UnicodeBlocksTest.moc"
