#pragma once

#include <QString>

class TKIVRegistry;

// Database files the program closed itself, each with the state it left the file in
// (device, inode, size, modification and status-change times to the nanosecond). Opening
// reads every page of a file to refuse a damaged one; a file whose state still matches
// was whole when it was last opened and only the program wrote it since, so it needs no
// second reading. The state is taken on closing, so a crash leaves the old one, which no
// longer matches once anything was written; a write by any other program changes the
// status-change time, which no program can set back.
class TCheckedFiles {
public:
    explicit TCheckedFiles(const TKIVRegistry& registry) : m_registry(registry) {}

    // True when the file is as the program left it on its last closing, with no journal
    // beside it.
    bool IsUnchanged(const QString& path) const;
    // Records the file's present state; call after closing it.
    void Remember(const QString& path) const;

    // The settings key that holds the states, one value per file path.
    static const QString Key;

private:
    const TKIVRegistry& m_registry;
};
