#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The local files a stylesheet may read through xsl:import, xsl:include and document():
// regular files inside the allowed folders, and the allowed files themselves. Nothing
// else: no device, FIFO or socket, nothing reached through a link that leaves the folders.
// An empty access reads nothing.
class TXmlFileAccess {
public:
    TXmlFileAccess() = default;

    TXmlFileAccess& AllowFolder(const QString& folder);
    TXmlFileAccess& AllowFile(const QString& fileName);

    // The allowed folder that holds the file, for a stylesheet loaded from a file.
    static TXmlFileAccess FolderOf(const QString& fileName);

    // True when the path (a local path, links resolved) is a regular file it allows.
    bool Allows(const QString& path) const;
    // The file's bytes when it is allowed; checked again on the open file, so a file
    // swapped for a FIFO after the check is still refused.
    std::optional<QByteArray> Read(const QString& path) const;

    // The access of the transformation running on this thread; an empty one when none runs.
    static const TXmlFileAccess& Current();

    // Makes an access the current one of this thread while it lives.
    class TUse {
    public:
        explicit TUse(const TXmlFileAccess& access);
        ~TUse();
        TUse(const TUse&) = delete;
        TUse& operator=(const TUse&) = delete;

    private:
        const TXmlFileAccess* m_previous;
    };

private:
    // The canonical path when the file is inside, else nothing.
    std::optional<QByteArray> Inside(const QString& path) const;

    QStringList m_folders; // canonical, without a closing '/'
    QStringList m_files;   // canonical
};
