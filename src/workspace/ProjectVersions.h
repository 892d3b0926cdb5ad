#pragma once
// The earlier versions of a project file. Every save in place keeps what the file held before
// as a numbered version in the user's application data folder, one folder per project path;
// only the newest kMaxVersions are kept.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace lk {

struct ProjectVersion {
    QString path;   // the version's own file
    int number = 0; // rising with every version kept
    QDateTime saved;
};

class ProjectVersions {
public:
    static constexpr int kMaxVersions = 20;

    explicit ProjectVersions(const QString& projectPath);

    // Keeps these bytes (what the project file held) as the newest version; drops the oldest
    // beyond the bound. Bytes equal to the newest version are not kept twice.
    // Returns the error's description.
    std::optional<QString> keep(const QByteArray& previousBytes);
    // Newest first.
    QList<ProjectVersion> versions() const;

    QString folder() const { return m_folder; }

private:
    QString m_folder;
};

} // namespace lk
