#pragma once
// One open project in the windowed application: its settings (the Model), its single undo
// history, its file and its life from creation to closing. The document knows no widgets;
// its window (MainWindow) and the panels talk to it, and the code that owns the glyph
// records hooks onto its signals.

#include "project/Model.h"
#include "workspace/SettingsDispatcher.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUndoStack>
#include <memory>
#include <optional>

class QLockFile;

namespace lk {

class DocumentGlyphCache;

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
    // one-line reason naming it and the document is left as it was.
    std::optional<QString> readFromFile(const QString& path);

    // The window has loaded: observe the settings and take them into use, all with undo
    // registration off, so that nothing of it is undoable or marks the document edited.
    void windowDidLoad();
    // Takes the settings into use after opening or reverting; ends with documentLoaded().
    void documentSetup();
    bool documentLoaded() const { return m_documentLoaded; }

    QString filePath() const { return m_filePath; }
    bool isUntitled() const { return m_filePath.isEmpty(); }
    // The file's name without the extension, or "Untitled".
    QString displayName() const;
    // Steps since the last save, or recovered work that was never saved.
    bool isEdited() const { return !m_undoStack.isClean() || m_editedWithoutSteps; }

    // An older version shown read-only: every document command is off.
    bool isViewingMode() const { return m_viewingMode; }
    void setViewingMode(bool viewingMode);

    // The file's bytes: the stored values refreshed first (undo registration off), then archived.
    QByteArray dataOfType();
    // Each returns the error's description; on failure the file on disk and the edited state stay.
    std::optional<QString> save();
    std::optional<QString> saveAs(const QString& path);
    std::optional<QString> saveCopy(const QString& path);
    // Reads the file again; the glyph records and the undo history are dropped first.
    std::optional<QString> revert();

    // Autosave: once an edit has settled for autosaveDelay(), a project with a file is saved in
    // place (the previous file kept as a version) and an untitled one is written to its recovery
    // file, which the next start offers back. A failed autosave leaves the previous file whole.
    int autosaveDelay() const { return m_autosaveTimer.interval(); }
    void setAutosaveDelay(int milliseconds) { m_autosaveTimer.setInterval(milliseconds); }
    bool autosavePending() const { return m_autosaveTimer.isActive(); }
    void autosave();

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
    void documentLoadedChanged(bool loaded);
    void filePathChanged(const QString& path);
    void editedChanged(bool edited);
    void viewingModeChanged(bool viewingMode);
    // An autosave did not succeed; the text says why. The previous file is untouched.
    void autosaveFailed(const QString& error);

private:
    friend class SettingsReplacement;
    void takeSettings(const SettingsDictionary& settings);
    std::optional<QString> writeTo(const QString& path);
    // Saving over the document's own file: refused when the file no longer holds a project;
    // what it held is kept as a version first.
    std::optional<QString> saveInPlace();
    void scheduleAutosave();
    void setEditedWithoutSteps(bool edited);
    bool lockRecoveryFile(const QString& path);

    QUndoStack m_undoStack;
    Model m_model;
    SettingsDispatcher m_dispatcher;
    QString m_filePath;
    bool m_documentLoaded = false;
    bool m_viewingMode = false;
    bool m_editedWithoutSteps = false;
    QString m_recoveryPath;
    // Held while this process owns the recovery file; a killed process leaves a stale lock.
    std::unique_ptr<QLockFile> m_recoveryLock;
    QTimer m_autosaveTimer;
    // Last, so that it goes first: its running work ends before the Model does.
    std::unique_ptr<DocumentGlyphCache> m_glyphCache;
};

} // namespace lk
