/*
 * Carries one project from its default or file settings through use and saving. Reading only fills
 * the model; windowDidLoad() then has documentSetup() announce the values, and only after that do
 * undo stack changes start the autosave timer. Each save archives a refreshed copy of the model.
 * save() and the autosave share takeInPlaceResult(), which compares change counts to decide
 * whether the document is clean. Whole-project replacements go through the undo stack as
 * SettingsReplacement steps that call back into takeSettings().
 */
#include "workspace/MyDocument.h"

#include "platform/DiagnosticLog.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "project/ExportFolder.h"
#include "project/ProjectFile.h"
#include "project/SettingCatalogue.h"
#include "render/CheckersImage.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/InPlaceSave.h"
#include "workspace/ProjectFileLock.h"

#include <QFileInfo>
#include <QLockFile>
#include <QUndoCommand>

namespace lk {

// Holds the whole dictionary from before and after. The old one is copied in the constructor,
// which must therefore run before the push applies the new one.
class SettingsReplacement : public QUndoCommand {
public:
    SettingsReplacement(MyDocument& document, SettingsDictionary settings, const QString& stepName)
        : QUndoCommand(stepName)
        , m_document(document)
        , m_before(document.model().modelDictionary())
        , m_after(std::move(settings))
    {
    }
    // QUndoStack::push() calls redo() at once, so pushing the step is also what first applies it.
    void redo() override { m_document.takeSettings(m_after); }
    void undo() override { m_document.takeSettings(m_before); }

private:
    MyDocument& m_document;
    SettingsDictionary m_before;
    SettingsDictionary m_after;
};

namespace {

// Re-stored once the settings are in use, in this order, so that everything observing them
// (atlas size, background, fill kinds, font) takes its state from the project.
const QStringList kValuesAnnouncedAgain{
    settingKey::textureAtlasBackgroundColor, settingKey::fillType, settingKey::outlineFillType,
    settingKey::currentFont, settingKey::innerShadow, settingKey::npotTexture,
    settingKey::showAllBounds, settingKey::autoSizeTextureAtlas, settingKey::textureAntiAliasing,
    settingKey::textureAtlasViewSize_width, settingKey::textureAtlasViewSize_height,
};

// With fillType at 2 a fillImage must be present; other values never bring the checkers in.
constexpr qint64 kPictureFill = 2;

// Long enough that a run of edits is saved once, short enough that little is lost.
constexpr int kDefaultAutosaveDelay = 1500;

} // namespace

MyDocument::MyDocument(QObject* parent)
    : QObject(parent)
    , m_model(&m_undoStack)
    , m_dispatcher(m_model)
{
    // If the default project can't be read, the reason is logged and the document goes on with the
    // model as constructed.
    ProjectReadResult defaults = readProjectFile(defaultProjectPath());
    if (defaults.settings)
        m_model.setModelDictionary(std::move(*defaults.settings));
    else
        logDiagnostic(defaults.error);
    // isEdited() is sent rather than the stack's own flag, because recovered work keeps the
    // document edited while the stack is clean.
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, [this] { Q_EMIT editedChanged(isEdited()); });
    m_autosaveTimer.setSingleShot(true);
    m_autosaveTimer.setInterval(kDefaultAutosaveDelay);
    connect(&m_autosaveTimer, &QTimer::timeout, this, &MyDocument::autosave);
    // The count only rises: an edit and its undo take it from 7 to 9, so a save begun at 7 does
    // not pass for current.
    connect(&m_undoStack, &QUndoStack::indexChanged, this, [this] {
        ++m_changeCount;
        scheduleAutosave();
    });
    m_saveWorker.setMaxThreadCount(1);
    // Choosing the picture kind with no picture (or undoing to it), or clearing the picture, brings
    // the checkers along.
    connect(&m_model, &Model::valueChanged, this, [this](const QString& key) {
        // Until loading is done documentSetup() makes this check itself. Storing the checkers sets
        // fillImage, so if that change comes back here the picture is found and the chain ends.
        if ((key == settingKey::fillType || key == settingKey::fillImage) && m_documentLoaded)
            storeCheckersWhereNoFillPicture();
    });
    m_glyphCache = std::make_unique<DocumentGlyphCache>(*this);
}

MyDocument::~MyDocument()
{
    // A write in flight finishes: the file is then the old one or the new one, whole.
    m_saveWorker.waitForDone();
    // The stack outlives the other members and announces its clearing as it goes.
    m_undoStack.disconnect(this);
}

QString MyDocument::defaultProjectPath()
{
    return resourcePath(QStringLiteral("defaultFont.LetterkilnProject"));
}

// The document changes only after the read has succeeded. The settings and the bytes behind the
// identity come from the same read, so a later save compares against exactly what was loaded.
std::optional<QString> MyDocument::readFromFile(const QString& path)
{
    QByteArray bytes;
    ProjectReadResult read = readProjectFile(path, &bytes);
    if (!read.settings)
        return read.error;
    // Copied before the next line moves the settings away; revert() depends on this copy.
    m_settingsAsOpened = *read.settings;
    m_model.setModelDictionary(std::move(*read.settings));
    m_filePath = QFileInfo(path).absoluteFilePath();
    m_fileIdentity = ProjectFileIdentity::of(m_filePath, bytes);
    // A failed lock does not stop the opening: takeFileLock() has stored the holder, and the
    // document becomes read-only.
    if (!takeFileLock(m_filePath))
        setReadOnly(true, m_fileHolder);
    Q_EMIT filePathChanged(m_filePath);
    return std::nullopt;
}

void MyDocument::windowDidLoad()
{
    // Observing starts first, so that the dispatcher is already listening when documentSetup()
    // stores the values again.
    withoutUndoRegistration([this] {
        m_dispatcher.startObserving();
        documentSetup();
    });
}

// Runs on loading and again on each replacement, undo and redo. Registration stays off throughout,
// so that stores made while the stack is executing a step do not push further steps.
void MyDocument::documentSetup()
{
    withoutUndoRegistration([this] {
        Q_EMIT settingsAboutToBeTakenIntoUse();
        // Each value is stored under its own key again. Absent keys are skipped, or an invalid
        // value would be added to the project.
        for (const QString& key : kValuesAnnouncedAgain) {
            if (m_model.modelDictionary().contains(key))
                m_model.setValue(key, m_model.valueForKey(key));
        }
        Q_EMIT settingsTakenIntoUse();
        if (!m_model.modelDictionary().contains(settingKey::glyphMetrics))
            m_model.setValue(settingKey::glyphMetrics, QVariantMap());
        storeCheckersWhereNoFillPicture();
    });
    // Set last, so that changes during the first setup neither schedule an autosave nor set off
    // the checkers handler.
    m_documentLoaded = true;
    Q_EMIT documentLoadedChanged(true);
}

void MyDocument::storeCheckersWhereNoFillPicture()
{
    // Only an absent picture: one the archive could not read is the user's, kept as it is.
    const SettingsDictionary& settings = m_model.modelDictionary();
    if (settings.intValueForKey(settingKey::fillType) != kPictureFill || settings.contains(settingKey::fillImage))
        return;
    // This can run while an undo or redo is in progress, where pushing a new step would disturb
    // the stack.
    withoutUndoRegistration([this] { m_model.setValue(settingKey::fillImage, QVariant::fromValue(checkersImage())); });
}

QString MyDocument::exportFolder() const
{
    return lk::exportFolder(m_model.modelDictionary(), m_filePath);
}

QString MyDocument::displayName() const
{
    // Only the last extension is cut: "Sans.v2.LetterkilnProject" shows as "Sans.v2".
    return isUntitled() ? tr("Untitled") : QFileInfo(m_filePath).completeBaseName();
}

// A running autosave timer is not stopped here; autosave() checks the mode when it fires.
void MyDocument::setViewingMode(bool viewingMode)
{
    if (m_viewingMode == viewingMode)
        return;
    m_viewingMode = viewingMode;
    Q_EMIT viewingModeChanged(viewingMode);
}

QByteArray MyDocument::dataOfType(FontNames fontNames)
{
    return projectData(settingsAsSaved(fontNames));
}

SettingsDictionary MyDocument::settingsAsSaved(FontNames fontNames)
{
    withoutUndoRegistration([this] { Q_EMIT refreshBeforeSave(); });
    SettingsDictionary saved = m_model.modelDictionary();
    if (fontNames == FontNames::ProjectsOwn)
        Q_EMIT settingsAboutToBeWritten(saved);
    return saved;
}

// Writes the bytes and nothing more: path, identity and edited state stay, which suits both copies
// and recovery files.
std::optional<QString> MyDocument::writeTo(const QString& path)
{
    return writeFileAtomically(path, dataOfType());
}

std::optional<QString> MyDocument::save()
{
    if (isUntitled())
        return tr("The project has no file yet.");
    if (m_readOnly)
        return tr("'%1' is open in another Letterkiln (%2), so this window does not write it. Save As keeps "
                  "your edits in another file.")
            .arg(m_filePath, m_fileHolder);
    // A running autosave must be settled first, since it updates m_fileIdentity. With the older
    // identity this save would take the autosave's write for another program's.
    finishSaveInFlight();
    const quint64 changeCount = m_changeCount;
    return takeInPlaceResult(InPlaceSave{m_filePath, dataOfType(), m_fileIdentity}.run(), changeCount);
}

std::optional<QString> MyDocument::takeInPlaceResult(const InPlaceSaveResult& result, quint64 changeCount)
{
    if (result.changedOnDisk) {
        // The signal goes out only on the first finding; later saves just return the text until
        // saveAs() or reloadFromDisk() clears the flag.
        const bool first = !m_fileChangedOnDisk;
        m_fileChangedOnDisk = true;
        if (first)
            Q_EMIT fileChangedOnDiskFound();
        return tr("'%1' was changed by another program since this window read it, so it was not overwritten.")
            .arg(m_filePath);
    }
    if (result.error)
        return result.error;
    // Taken even when newer edits exist, because the file now holds this write and the next save
    // must expect it.
    m_fileIdentity = result.written;
    // Bytes made at change 7 with the count now at 8 leave the document edited, for the next save
    // to pick up.
    if (changeCount == m_changeCount) {
        m_undoStack.setClean();
        setEditedWithoutSteps(false);
    }
    return std::nullopt;
}

std::optional<QString> MyDocument::saveAs(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const bool samePath = absolute == m_filePath;
    auto lock = std::make_unique<ProjectFileLock>(absolute);
    // Locked before writing, so that a file open elsewhere is refused untouched. The document's
    // own path is not locked a second time.
    if (!samePath && !lock->tryLock())
        return tr("'%1' is open in another Letterkiln (%2).").arg(absolute, lock->holder());
    // An autosave to the old path must finish before the path changes, or its outcome would put
    // the old file's identity on the new one.
    finishSaveInFlight();
    const QByteArray bytes = dataOfType();
    if (auto error = writeFileAtomically(absolute, bytes))
        return error;
    if (!samePath) {
        // Replacing the lock lets go of the one on the previous file.
        m_fileLock = std::move(lock);
        setReadOnly(false, QString());
    }
    m_filePath = absolute;
    m_fileIdentity = ProjectFileIdentity::of(absolute, bytes);
    m_fileChangedOnDisk = false;
    // Read back from the written bytes, so revert() returns to what the new file holds. A plain
    // save() leaves this baseline alone.
    m_settingsAsOpened = readProjectData(bytes, absolute).settings;
    Q_EMIT filePathChanged(m_filePath);
    discardRecoveryFile();
    m_undoStack.setClean();
    setEditedWithoutSteps(false);
    return std::nullopt;
}

std::optional<QString> MyDocument::saveCopy(const QString& path)
{
    return writeTo(QFileInfo(path).absoluteFilePath());
}

// The revert is itself an edit: it can be undone, and the file changes only when a later save
// writes it.
std::optional<QString> MyDocument::revert()
{
    if (isUntitled() || !m_settingsAsOpened)
        return tr("The project has no file to revert to.");
    finishSaveInFlight();
    replaceSettings(*m_settingsAsOpened, tr("Revert to Saved"));
    return std::nullopt;
}

void MyDocument::replaceSettings(const SettingsDictionary& settings, const QString& stepName)
{
    m_undoStack.push(new SettingsReplacement(*this, settings, stepName));
}

void MyDocument::takeSettings(const SettingsDictionary& settings)
{
    // Announced while the model still holds the old settings, so that what was made from them goes
    // before they do.
    Q_EMIT settingsWillBeReplaced();
    m_model.setModelDictionary(settings);
    documentSetup();
}

} // namespace lk
