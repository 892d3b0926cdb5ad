#pragma once
// One open project in the windowed application: its settings (the Model), its single undo
// history, its file and its life from creation to closing. The document knows no widgets;
// its window (MainWindow) and the panels talk to it, and the code that owns the glyph
// records hooks onto its signals.

#include "project/Model.h"
#include "workspace/ProjectFileIdentity.h"
#include "workspace/SettingsDispatcher.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QUndoStack>
#include <memory>
#include <optional>

class QLockFile;

namespace lk {

class DocumentGlyphCache;
class ProjectFileLock;
struct InPlaceSaveResult;

class MyDocument : public QObject {
    Q_OBJECT

public:
    // An untitled project with the settings of the default project that ships with the application.
    explicit MyDocument(QObject* parent = nullptr);
    ~MyDocument() override;

    static QString fileExtension() { return QStringLiteral("LetterkilnProject"); }
    static QString defaultProjectPath();

    Model& model() { return m_model; }
    QUndoStack& undoStack() { return m_undoStack; }
    SettingsDispatcher& dispatcher() { return m_dispatcher; }
    // The glyph records made from the settings, kept up to date as they change.
    DocumentGlyphCache& glyphCache() { return *m_glyphCache; }

    // Reads a project file into this document. A file that is not a project is refused with a
    // one-line reason naming it and the document is left as it was. The file is locked for this
    // process; when another running Letterkiln has it open, the document is read-only.
    std::optional<QString> readFromFile(const QString& path);

    // Another running Letterkiln has this project's file open: nothing here writes it (autosave
    // skips it, Save refuses); Save As takes the edits to another file.
    bool isReadOnly() const { return m_readOnly; }
    // Which process holds the file, while read-only.
    QString fileHolder() const { return m_fileHolder; }

    // The file was changed by another program since this document read or wrote it: no save
    // writes it until the user has chosen one of these two.
    bool fileChangedOnDisk() const { return m_fileChangedOnDisk; }
    // The edits go to a new file beside the changed one ("<name> (my edits).LetterkilnProject",
    // numbered when taken), which becomes the document's file. Returns the error's description.
    std::optional<QString> keepEditsAsCopy();
    // The file as the other program left it becomes the project's settings, one undoable step.
    std::optional<QString> reloadFromDisk();

    // The window has loaded: observe the settings and take them into use, all with undo
    // registration off, so that nothing of it is undoable or marks the document edited.
    void windowDidLoad();
    // Takes the settings into use after opening or reverting; ends with documentLoaded().
    void documentSetup();
    bool documentLoaded() const { return m_documentLoaded; }

    QString filePath() const { return m_filePath; }
    // Where the export configurations write: exportPath, a relative one from the project's folder.
    QString exportFolder() const;
    bool isUntitled() const { return m_filePath.isEmpty(); }
    // The file's name without the extension, or "Untitled".
    QString displayName() const;
    // Steps since the last save, or recovered work that was never saved.
    bool isEdited() const { return !m_undoStack.isClean() || m_editedWithoutSteps; }

    // An older version shown read-only: every document command is off.
    bool isViewingMode() const { return m_viewingMode; }
    void setViewingMode(bool viewingMode);

    // The file's bytes: the stored values refreshed first (undo registration off), then archived.
    // A file keeps the project's own font while a stand-in draws for a font this machine lacks;
    // an export draws with what the window draws.
    enum class FontNames { ProjectsOwn, AsDrawn };
    QByteArray dataOfType(FontNames fontNames = FontNames::ProjectsOwn);
    // The settings as they are saved, refreshed the same way: a copy that costs no more than
    // its top level (values are shared until changed), so a worker may archive it.
    SettingsDictionary settingsAsSaved(FontNames fontNames = FontNames::ProjectsOwn);
    // Each returns the error's description; on failure the file on disk and the edited state stay.
    std::optional<QString> save();
    std::optional<QString> saveAs(const QString& path);
    std::optional<QString> saveCopy(const QString& path);
    // Back to the project as its file was when it was opened (or saved under a new name):
    // autosave has written every edit since, so that is the version kept then. One undo step,
    // "Revert to Saved"; the glyph records are dropped and the settings taken into use again.
    std::optional<QString> revert();

    // Autosave: once an edit has settled for autosaveDelay(), a project with a file is saved in
    // place (the previous file kept as a version) and an untitled one is written to its recovery
    // file, which the next start offers back. A failed autosave leaves the previous file whole.
    int autosaveDelay() const { return m_autosaveTimer.interval(); }
    void setAutosaveDelay(int milliseconds) { m_autosaveTimer.setInterval(milliseconds); }
    bool autosavePending() const { return m_autosaveTimer.isActive(); }
    // The bytes are made on the main thread; the check of the file, the version and the write run
    // on a worker, and their outcome comes back to the main thread.
    void autosave();
    bool autosaveWriting() const { return m_saveInFlight != nullptr; }

    // Where untitled projects are kept until saved; one file per untitled window.
    static QString recoveryFolder();
    QString recoveryPath() const { return m_recoveryPath; }
    // Takes a recovery file's project: untitled and edited, keeping that recovery file. Refused
    // while another running Letterkiln holds that file.
    std::optional<QString> readRecoveryFile(const QString& path);
    // The untitled work was saved or thrown away: its recovery file goes.
    void discardRecoveryFile();

    // Makes these the project's settings as one undoable step with that name (restoring a version);
    // the glyph records are dropped and the settings taken into use again, both ways.
    void replaceSettings(const SettingsDictionary& settings, const QString& stepName);

    // Runs f with undo registration off and restores what was set before.
    template <typename F>
    void withoutUndoRegistration(F&& f)
    {
        const bool was = m_model.undoRegistrationEnabled();
        m_model.setUndoRegistrationEnabled(false);
        f();
        m_model.setUndoRegistrationEnabled(was);
    }

Q_SIGNALS:
    // Taking the settings into use, first part: kerning pairs, the font, the included glyphs.
    void settingsAboutToBeTakenIntoUse();
    // Second part, after the observed values have been announced again: preview, window state.
    void settingsTakenIntoUse();
    // Before a revert replaces the settings: drop everything made from the old ones.
    void settingsWillBeReplaced();
    // Before the dictionary is archived for a save (undo registration is off): store the
    // values that live in views (preview origin, gradients, included glyph records).
    void refreshBeforeSave();
    // Then, for a file, on the copy about to be archived: values that only stand in for the
    // project's own (a substitute font) are given back their own.
    void settingsAboutToBeWritten(SettingsDictionary& settings);
    void documentLoadedChanged(bool loaded);
    void filePathChanged(const QString& path);
    void editedChanged(bool edited);
    void viewingModeChanged(bool viewingMode);
    // An autosave did not succeed; the text says why. The previous file is untouched.
    void autosaveFailed(const QString& error);
    // A save found the file changed by another program and did not write it.
    void fileChangedOnDiskFound();
    void readOnlyChanged(bool readOnly);

private:
    friend class SettingsReplacement;
    void takeSettings(const SettingsDictionary& settings);
    std::optional<QString> writeTo(const QString& path);
    // The outcome of a save over the document's own file, made from the bytes of change number
    // `changeCount`: clean only when nothing changed since those bytes were made.
    std::optional<QString> takeInPlaceResult(const InPlaceSaveResult& result, quint64 changeCount);
    // Waits for the autosave running on the worker, if any, and takes its outcome.
    void finishSaveInFlight();
    bool takeFileLock(const QString& path);
    void setReadOnly(bool readOnly, const QString& holder);
    void scheduleAutosave();
    // A picture fill without a picture gets the built-in "checkers", stored as no edit of its own.
    void storeCheckersWhereNoFillPicture();
    void setEditedWithoutSteps(bool edited);
    bool lockRecoveryFile(const QString& path);

    QUndoStack m_undoStack;
    Model m_model;
    SettingsDispatcher m_dispatcher;
    QString m_filePath;
    std::optional<SettingsDictionary> m_settingsAsOpened;
    bool m_documentLoaded = false;
    bool m_viewingMode = false;
    bool m_editedWithoutSteps = false;
    QString m_recoveryPath;
    // Held while this process owns the recovery file; a killed process leaves a stale lock.
    std::unique_ptr<QLockFile> m_recoveryLock;
    QTimer m_autosaveTimer;
    // Held while this document has its file open.
    std::unique_ptr<ProjectFileLock> m_fileLock;
    bool m_readOnly = false;
    QString m_fileHolder;
    ProjectFileIdentity m_fileIdentity;
    bool m_fileChangedOnDisk = false;
    // Every change of the undo stack counts, so that a save knows whether its bytes are still current.
    quint64 m_changeCount = 0;
    struct SaveInFlight;
    std::shared_ptr<SaveInFlight> m_saveInFlight;
    bool m_autosaveAgain = false;
    // One save at a time, off the main thread.
    QThreadPool m_saveWorker;
    // Last, so that it goes first: its running work ends before the Model does.
    std::unique_ptr<DocumentGlyphCache> m_glyphCache;
};

} // namespace lk
