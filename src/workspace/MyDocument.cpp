#include "workspace/MyDocument.h"

#include "platform/DiagnosticLog.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "project/ProjectFile.h"
#include "workspace/DocumentGlyphCache.h"

#include <QFileInfo>
#include <QLockFile>
#include <QUndoCommand>

namespace lk {

class SettingsReplacement : public QUndoCommand {
public:
    SettingsReplacement(MyDocument& document, SettingsDictionary settings, const QString& stepName)
        : QUndoCommand(stepName)
        , m_document(document)
        , m_before(document.model().modelDictionary())
        , m_after(std::move(settings))
    {
    }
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
    QStringLiteral("textureAtlasBackgroundColor"), QStringLiteral("fillType"), QStringLiteral("outlineFillType"),
    QStringLiteral("currentFont"), QStringLiteral("innerShadow"), QStringLiteral("npotTexture"),
    QStringLiteral("showAllBounds"), QStringLiteral("autoSizeTextureAtlas"), QStringLiteral("textureAntiAliasing"),
    QStringLiteral("textureAtlasViewSize_width"), QStringLiteral("textureAtlasViewSize_height"),
};

const QString kGlyphMetricsKey = QStringLiteral("glyphMetrics");

// Long enough that a run of edits is saved once, short enough that little is lost.
constexpr int kDefaultAutosaveDelay = 1500;

} // namespace

MyDocument::MyDocument(QObject* parent)
    : QObject(parent)
    , m_model(&m_undoStack)
    , m_dispatcher(m_model)
{
    ProjectReadResult defaults = readProjectFile(defaultProjectPath());
    if (defaults.settings)
        m_model.setModelDictionary(std::move(*defaults.settings));
    else
        logDiagnostic(defaults.error);
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, [this] { Q_EMIT editedChanged(isEdited()); });
    m_autosaveTimer.setSingleShot(true);
    m_autosaveTimer.setInterval(kDefaultAutosaveDelay);
    connect(&m_autosaveTimer, &QTimer::timeout, this, &MyDocument::autosave);
    connect(&m_undoStack, &QUndoStack::indexChanged, this, &MyDocument::scheduleAutosave);
    m_glyphCache = std::make_unique<DocumentGlyphCache>(*this);
}

MyDocument::~MyDocument()
{
    // The stack outlives the other members and announces its clearing as it goes.
    m_undoStack.disconnect(this);
}

QString MyDocument::defaultProjectPath()
{
    return resourcePath(QStringLiteral("defaultFont.LetterkilnProject"));
}

std::optional<QString> MyDocument::readFromFile(const QString& path)
{
    ProjectReadResult read = readProjectFile(path);
    if (!read.settings)
        return read.error;
    m_model.setModelDictionary(std::move(*read.settings));
    m_filePath = QFileInfo(path).absoluteFilePath();
    Q_EMIT filePathChanged(m_filePath);
    return std::nullopt;
}

void MyDocument::windowDidLoad()
{
    withoutUndoRegistration([this] {
        m_dispatcher.startObserving();
        documentSetup();
    });
}

void MyDocument::documentSetup()
{
    withoutUndoRegistration([this] {
        Q_EMIT settingsAboutToBeTakenIntoUse();
        for (const QString& key : kValuesAnnouncedAgain) {
            if (m_model.modelDictionary().contains(key))
                m_model.setValue(key, m_model.valueForKey(key));
        }
        Q_EMIT settingsTakenIntoUse();
        if (!m_model.modelDictionary().contains(kGlyphMetricsKey))
            m_model.setValue(kGlyphMetricsKey, QVariantMap());
    });
    m_documentLoaded = true;
    Q_EMIT documentLoadedChanged(true);
}

QString MyDocument::displayName() const
{
    return isUntitled() ? tr("Untitled") : QFileInfo(m_filePath).completeBaseName();
}

void MyDocument::setViewingMode(bool viewingMode)
{
    if (m_viewingMode == viewingMode)
        return;
    m_viewingMode = viewingMode;
    Q_EMIT viewingModeChanged(viewingMode);
}

QByteArray MyDocument::dataOfType()
{
    withoutUndoRegistration([this] { Q_EMIT refreshBeforeSave(); });
    return projectData(m_model.modelDictionary());
}

std::optional<QString> MyDocument::writeTo(const QString& path)
{
    return writeFileAtomically(path, dataOfType());
}

std::optional<QString> MyDocument::save()
{
    if (isUntitled())
        return tr("The project has no file yet.");
    if (auto error = saveInPlace())
        return error;
    m_undoStack.setClean();
    setEditedWithoutSteps(false);
    return std::nullopt;
}

std::optional<QString> MyDocument::saveAs(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (auto error = writeTo(absolute))
        return error;
    m_filePath = absolute;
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

std::optional<QString> MyDocument::revert()
{
    if (isUntitled())
        return tr("The project has no file to revert to.");
    ProjectReadResult read = readProjectFile(m_filePath);
    if (!read.settings)
        return read.error;
    m_undoStack.clear();
    takeSettings(*read.settings);
    m_undoStack.setClean();
    setEditedWithoutSteps(false);
    return std::nullopt;
}

void MyDocument::replaceSettings(const SettingsDictionary& settings, const QString& stepName)
{
    m_undoStack.push(new SettingsReplacement(*this, settings, stepName));
}

void MyDocument::takeSettings(const SettingsDictionary& settings)
{
    Q_EMIT settingsWillBeReplaced();
    m_model.setModelDictionary(settings);
    documentSetup();
}

} // namespace lk
