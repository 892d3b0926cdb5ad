// The commands that belong to the application: help, feedback, recent files.
#include "workspace/WorkspaceTestSupport.h"
#include "workspace/window/WindowDriving.h"

#include "platform/ApplicationInfo.h"
#include "platform/Resources.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

using namespace lk;

// Stands in for the desktop: remembers the addresses it is asked to open.
class OpenedAddresses : public QObject {
    Q_OBJECT

public:
    // In the order of opening: the help test reads the manual's address at 0 and the mail's at 1.
    QList<QUrl> urls;

public Q_SLOTS:
    // QDesktopServices calls this by name through the meta-object system, so it has to stay an
    // invokable slot taking one QUrl.
    void open(const QUrl& url) { urls.append(url); }
};

// Drives the application's commands with the desktop replaced by m_opened, so that no browser or
// mail program starts during a run.
class ApplicationShellTest : public QObject {
    Q_OBJECT

    OpenedAddresses m_opened;

private Q_SLOTS:
    void init()
    {
        // The recorder lives as long as the test object, while the tests count addresses from
        // zero.
        m_opened.urls.clear();
        // The help address may be a web page or a local file depending on the build, and feedback
        // uses mailto.
        for (const char* scheme : {"https", "http", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_opened, "open");
    }
    void cleanup()
    {
        // URL handlers are global to the process; removing them gives later test classes the
        // normal behaviour back.
        for (const char* scheme : {"https", "http", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        test::closeAllWindowsUnsaved();
    }

    void helpOpensTheManualAndFeedbackAMail()
    {
        MainWindow* window = test::openProjectWindow(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        QVERIFY(test::chooseMenuItem(window, window->actions().help));
        QVERIFY(test::chooseMenuItem(window, window->actions().sendFeedback));
        // Checked before indexing: both commands must have opened exactly one address each.
        QCOMPARE(m_opened.urls.size(), 2);
        if (QStringLiteral(LETTERKILN_HELP_URL).isEmpty()) {
            // A build that names no help page opens the manual beside the program.
            const QString manual = resourcePath(QStringLiteral("docs/manual/index.html"));
            QVERIFY(QFileInfo(manual).isFile());
            QCOMPARE(m_opened.urls[0], QUrl::fromLocalFile(manual));
        } else {
            QCOMPARE(m_opened.urls[0], QUrl(QStringLiteral(LETTERKILN_HELP_URL)));
        }
        const QUrl mail = m_opened.urls[1];
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), supportMailAddress());
        // Full decoding turns the percent-encoded space in the subject back into a plain one for
        // the comparison.
        QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Letterkiln ") + applicationVersion());
    }

    // With a limit of 10, say, projects 0 to 12 are noted and 12 down to 3 remain. Noting 5 again
    // moves it to the front without adding an entry, so 3 is still last; a duplicate entry would
    // have pushed 3 out.
    void recentFilesAreNewestFirstAndBounded()
    {
        QMDocumentController& controller = QMDocumentController::shared();
        // Drops entries left by tests that opened or saved projects earlier in the process.
        controller.clearRecentFiles();
        for (int i = 0; i < QMDocumentController::kMaxRecentFiles + 3; ++i)
            controller.noteRecentFile(QStringLiteral("/projects/%1.LetterkilnProject").arg(i));
        controller.noteRecentFile(QStringLiteral("/projects/5.LetterkilnProject"));
        const QStringList recent = controller.recentFiles();
        QCOMPARE(recent.size(), QMDocumentController::kMaxRecentFiles);
        QCOMPARE(recent.first(), QStringLiteral("/projects/5.LetterkilnProject"));
        QCOMPARE(recent.count(QStringLiteral("/projects/5.LetterkilnProject")), 1);
        QCOMPARE(recent.last(), QStringLiteral("/projects/3.LetterkilnProject"));
    }
};

LK_REGISTER_QT_TEST(ApplicationShellTest);

#include "ApplicationShellTest.moc"
