/*
 * Tests export configurations from the plain values up to the editor that changes them as undoable
 * steps. The first tests build values with config() and check validation, the search for existing
 * files, duplication and the table of types without a model. The fixture tests write through the
 * editor and read back from the model's dictionary, so they see what was stored and not what was
 * passed in. Searches for existing files run on real files in a temporary folder.
 */
#include "platform/Files.h"
#include "project/ExportConfig.h"
#include "project/ExportConfigEditor.h"
#include "project/ExportTypes.h"
#include "project/Model.h"

#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// The defaults pass validation as long as the name is not blank, so a test spells out only what it
// is about. Fields without a parameter keep the struct's own defaults.
lk::ExportConfig config(const char* filename, float relativeSize = 1.0f, int exportType = 0, bool overwrite = false)
{
    lk::ExportConfig c;
    c.filename = QString::fromUtf8(filename);
    c.relativeSize = relativeSize;
    c.exportType = exportType;
    c.overwrite = overwrite;
    return c;
}

TEST(ExportConfig, ValidationReportsTheFirstProblemInListOrder)
{
    // Entries are checked in list order, and within an entry the name comes before the size. A
    // size of 7 followed by a blank name reports the size at index 0, while one entry with both
    // problems reports the name.
    const struct {
        const char* name;
        QList<lk::ExportConfig> configs;
        // An index of -1 goes with the empty list, where there is no entry to point at.
        int index; // -2: valid
        const char* title;
    } cases[] = {
        {"empty list", {}, -1, "No Export Configurations"},
        {"smallest size", {config("a", 0.01f)}, -2, ""},
        {"whole size", {config("a", 1.0f)}, -2, ""},
        {"too small", {config("a", 0.005f)}, 0, "Incorrect Relative Size"},
        {"too large", {config("a", 1.5f)}, 0, "Incorrect Relative Size"},
        {"zero", {config("a", 0.0f)}, 0, "Incorrect Relative Size"},
        {"two blank names", {config("a"), config(""), config("")}, 1, "Blank Filename"},
        {"name before size", {config("", 7.0f)}, 0, "Blank Filename"},
        {"walk stops at the first", {config("a", 7.0f), config("")}, 0, "Incorrect Relative Size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problem = lk::validateExportConfigs(c.configs);
        if (c.index == -2) {
            EXPECT_FALSE(problem);
            continue;
        }
        // Ends the test on an empty result, because the next lines dereference it.
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->index, c.index);
        EXPECT_EQ(problem->title, QString::fromLatin1(c.title));
    }
    EXPECT_EQ(lk::validateExportConfigs({})->text, QStringLiteral("You must have at least one export configuration defined."));
    EXPECT_EQ(lk::validateExportConfigs({config("")})->text, QStringLiteral("Filesnames must not be left blank."));
    EXPECT_EQ(lk::validateExportConfigs({config("a", 2)})->text, QStringLiteral("The relative size must be between 0.01 and 1."));
}

TEST(ExportConfig, ExistenceCheckLooksAtThePlainControlFileName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(lk::writeFile(folder.filePath(QStringLiteral("hud.skf")), "x"));
    ASSERT_TRUE(lk::writeFile(folder.filePath(QStringLiteral("odd")), "x"));
    // Type 7 has the extension skf and so finds hud.skf, while type 0 looks for another file. 42
    // is not a known type, so nothing is added and the bare name odd is found.
    const struct {
        const char* name;
        lk::ExportConfig config;
        QString folder;
        bool exists;
    } cases[] = {
        {"retina type checks hud.skf", config("hud", 1, 7), folder.path(), true},
        {"overwrite on", config("hud", 1, 7, true), folder.path(), false},
        {"other extension", config("hud", 1, 0), folder.path(), false},
        {"type without extension", config("odd", 1, 42), folder.path(), true},
        {"missing folder", config("hud", 1, 7), folder.filePath(QStringLiteral("none")), false},
        {"no folder", config("hud", 1, 7), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lk::ExportConfig checked = c.config;
        // Starting from the opposite of the expected answer shows that the check sets the flag
        // both ways, also to false when overwriting is on or no folder is given.
        checked.fileAlreadyExists = !c.exists;
        checked.checkFileExists(c.folder);
        EXPECT_EQ(checked.fileAlreadyExists, c.exists);
    }
    EXPECT_EQ(config("hud", 1, 9).controlFilePath(QStringLiteral("/out")), QStringLiteral("/out/hud.skf"));
}

TEST(ExportConfig, DuplicateCopiesTheStoredFieldsOfTheSelection)
{
    lk::ExportConfig selected = config("hud", 0.5f, 4, true);
    selected.kerningInfo = true;
    selected.outlineFlag = true;
    // Set so that the copy can be seen to drop it: the flag is the result of a check, not one of
    // the fields that are copied.
    selected.fileAlreadyExists = true;
    QList<lk::ExportConfig> configs{config("a"), selected};

    // With two entries, 2 is just past the end and -1 before the start; both must leave the list
    // as it is.
    lk::duplicateExportConfig(configs, 2);
    lk::duplicateExportConfig(configs, -1);
    ASSERT_EQ(configs.size(), 2);
    lk::duplicateExportConfig(configs, 1);
    ASSERT_EQ(configs.size(), 3);
    lk::ExportConfig expected = selected;
    expected.fileAlreadyExists = false;
    // The copy of entry 1 lands at index 2, directly after it, which is also the end of this list.
    EXPECT_EQ(configs.at(2), expected);
}

TEST(ExportConfig, TypeTableServesTokensAndExtensions)
{
    // Tokens must match in case too: the same letters in lower case find nothing.
    EXPECT_EQ(lk::exportTypeForToken(QStringLiteral("XML-xml")), 5);
    EXPECT_EQ(lk::exportTypeForToken(QStringLiteral("xml-xml")), std::nullopt);
    EXPECT_EQ(lk::fileExtensionForExportType(7), QStringLiteral("skf"));
    EXPECT_EQ(lk::fileExtensionForExportType(10), QStringLiteral("txt"));
    EXPECT_EQ(lk::fileExtensionForExportType(11), QStringLiteral("json"));
    // 12 and -1 lie just outside the known types and give an empty extension instead of an error.
    EXPECT_TRUE(lk::fileExtensionForExportType(12).isEmpty());
    EXPECT_TRUE(lk::fileExtensionForExportType(-1).isEmpty());
    // Every token must lead back to its own value, so two entries with different values sharing a
    // token would fail for one of them.
    for (const lk::ExportTypeInfo& info : lk::kExportTypes)
        EXPECT_EQ(lk::exportTypeForToken(QString::fromLatin1(info.token)), info.value);
}

// Each member is built from the one declared above it, stack to model to editor, so their order
// has to stay. The model starts with one configuration, hud with type 0, at index 0.
struct EditorFixture : ::testing::Test {
    QTemporaryDir folder;
    QUndoStack stack;
    lk::Model model{&stack};
    lk::ExportConfigEditor editor{model};

    void SetUp() override
    {
        ASSERT_TRUE(lk::writeFile(folder.filePath(QStringLiteral("hud.skf")), "x"));
        // Without registration the setup leaves nothing on the undo stack. Tests can then count
        // steps from zero, and undoing everything ends at this state and not at an empty model.
        model.setUndoRegistrationEnabled(false);
        model.setValue(QStringLiteral("exportPath"), folder.path());
        model.setValue(QStringLiteral("exportConfigArray"), lk::exportConfigArray({config("hud", 1, 0)}));
        model.setUndoRegistrationEnabled(true);
    }
    // Reads the model anew on each call and returns a copy, so a result kept from before a change
    // does not follow it.
    lk::ExportConfig first() const { return lk::exportConfigsInSettings(model.modelDictionary()).at(0); }
};

TEST_F(EditorFixture, UndoingATypeChangeRestoresItAndChecksAgain)
{
    // The folder holds hud.skf, which type 7 writes, so the change of type also turns the flag on.
    editor.setExportType(0, 7);
    EXPECT_EQ(first().exportType, 7);
    EXPECT_TRUE(first().fileAlreadyExists);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Change Export Type flag"));

    // Undo must run the check again as well as restore the type, or the flag would stay true for a
    // name that is not in the folder.
    stack.undo();
    EXPECT_EQ(first().exportType, 0);
    EXPECT_FALSE(first().fileAlreadyExists);
    stack.redo();
    EXPECT_TRUE(first().fileAlreadyExists);
}

TEST_F(EditorFixture, EverySetterIsOneNamedStep)
{
    editor.setFilename(0, QStringLiteral("title"));
    editor.setOverwrite(0, true);
    editor.setKerningInfo(0, true);
    editor.setExportType(0, 3);
    // 0.25 has an exact binary form, so the whole configuration can be compared for equality after
    // it has been stored and read.
    editor.setRelativeSize(0, 0.25f);
    editor.setOutlineFlag(0, true);
    // There is only index 0, so this must do nothing; a step for it would make the count 7 instead
    // of 6.
    editor.setFilename(5, QStringLiteral("no such configuration"));

    const QStringList expectedNames{QStringLiteral("Change Export Filename"), QStringLiteral("Change Export Overwrite flag"),
                                    QStringLiteral("Change Export Kerning flag"), QStringLiteral("Change Export Type flag"),
                                    QStringLiteral("Change Export Relative Size"), QStringLiteral("Change Export Outline Flag")};
    ASSERT_EQ(stack.count(), expectedNames.size());
    for (int i = 0; i < stack.count(); ++i)
        EXPECT_EQ(stack.text(i), expectedNames.at(i));
    // The flag for an existing file stays false here, as it should with overwriting on.
    lk::ExportConfig expected = config("title", 0.25f, 3, true);
    expected.kerningInfo = true;
    expected.outlineFlag = true;
    EXPECT_EQ(first(), expected);

    while (stack.canUndo())
        stack.undo();
    EXPECT_EQ(first(), config("hud", 1, 0));
}

TEST_F(EditorFixture, OnlyNameOverwriteAndTypeRunTheCheck)
{
    // This runs the check while late.fnt does not exist yet, so the flag starts out false.
    editor.setFilename(0, QStringLiteral("late"));
    ASSERT_TRUE(lk::writeFile(folder.filePath(QStringLiteral("late.fnt")), "x"));
    // The file is there by now, but changing the kerning flag does not look for it, so the old
    // answer stays.
    editor.setKerningInfo(0, true);
    EXPECT_FALSE(first().fileAlreadyExists);
    // Turning overwriting on gives false whatever is on disk. Turning it off again makes the check
    // look at the folder, where it now finds late.fnt.
    editor.setOverwrite(0, true);
    editor.setOverwrite(0, false);
    EXPECT_TRUE(first().fileAlreadyExists);
}

} // namespace
