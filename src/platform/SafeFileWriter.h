#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Replaces a file whole or not at all. The bytes go to a temporary file in the target's
// folder; every write, the flush to disk and the close are checked, and only then is the
// temporary file renamed over the target. On any failure the old file stays as it was,
// the temporary file is removed and EPalvaneError ("EFCreateError") says what went wrong.
// Plain system calls throughout: a buffered writer can lose the error of its last write.
class TSafeFileWriter {
public:
    // Creates the temporary file. A target that is a symbolic link is written through it.
    explicit TSafeFileWriter(const QString& fileName);
    // Removes the temporary file unless Commit succeeded.
    ~TSafeFileWriter();
    TSafeFileWriter(const TSafeFileWriter&) = delete;
    TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

    // Makes the file readable and writable by its owner only (0600), before anything is
    // written: for files that hold secrets.
    void OwnerOnly();

    void Write(const char* data, qsizetype size);
    void Write(const QByteArray& bytes) { Write(bytes.constData(), bytes.size()); }

    // Flushes to disk and renames into place. With replace unset an existing target is
    // left alone and false is given; true when the file is in place.
    bool Commit(bool replace = true);

    const QString& FileName() const { return m_target; }

    // The whole file in one go.
    static void WriteFile(const QString& fileName, const QByteArray& bytes);
    // A copy of from, made the same way; false (nothing written) when replace is unset
    // and the target exists.
    static bool CopyFile(const QString& from, const QString& to, bool replace);

    // The steps a write goes through, for FailStep.
    enum class TStep { Create, Write, Sync, Close, Rename };
    // For tests: the hook is asked before each step and gives the errno the step fails
    // with, or 0 to let it run. An empty hook removes it.
    using TFailHook = std::function<int(TStep step)>;
    static void FailStep(TFailHook hook);

private:
    [[noreturn]] void Fail(int error);
    void Discard();

    QString m_target;   // as the caller named it
    QString m_resolved; // where the rename goes
    QString m_temporary;
    int m_fd = -1;
    bool m_done = false;
};
