#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// One running program per data folder. Two programs on one folder would delete or replace
// each other's open database and overwrite each other's settings and journal, so the
// first start holds a lock file in the folder for as long as it runs, and listens under a
// name made from the folder for later starts, which ask it to bring its window forward and
// end. A lock left by a program that was killed is taken over (its process is gone).
class TInstanceLock : public QObject {
    Q_OBJECT
public:
    // folder: the data folder.
    explicit TInstanceLock(const QString& folder, QObject* parent = nullptr);
    ~TInstanceLock() override;

    // Takes the folder's lock (creating the folder when missing). False when a running
    // program holds it. A folder that cannot hold a lock file is locked in the user's
    // runtime folder instead.
    bool TryLock();
    // Answers later starts on the folder; needs the event loop. Call after TryLock.
    void Listen();
    // Asks the program that holds the lock to bring its window forward; false when it
    // could not be reached in time.
    bool AskToRaise(int timeoutMs = 2000) const;

    // The lock file used for the folder.
    QString LockFileName() const;
    // The local server name of the folder (the same for every way of writing its path).
    static QString ServerName(const QString& folder);
    static constexpr const char* LockName = ".palvane.lock";

signals:
    // A later start asked for the window.
    void RaiseRequested();

private:
    void Answer();

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
