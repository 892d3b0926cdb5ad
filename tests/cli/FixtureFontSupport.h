#pragma once
// The fixture fonts of tests/fixtures/fonts made findable by name for a letterkiln process: a
// fontconfig configuration that adds their folder to the machine's own, with a cache of its own.

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace lk::test {

class FixtureFonts {
public:
    FixtureFonts()
    {
        QFile config(m_folder.filePath(QStringLiteral("fonts.conf")));
        if (!m_folder.isValid() || !config.open(QIODevice::WriteOnly))
            return;
        config.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                     "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                     "  <dir>" LETTERKILN_FIXTURE_DIR "/fonts</dir>\n  <cachedir>"
                     + m_folder.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir>\n</fontconfig>\n");
        m_ready = config.error() == QFileDevice::NoError;
    }

    bool isReady() const { return m_ready; }

    // The test's own environment with the configuration in force.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), m_folder.filePath(QStringLiteral("fonts.conf")));
        return environment;
    }

private:
    QTemporaryDir m_folder;
    bool m_ready = false;
};

} // namespace lk::test
