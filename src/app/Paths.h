#pragma once

#include <QString>

// Where the program's files live. The environment is read at every call, so a test (or a
// portable set-up) can point the folders elsewhere at any time. Folders end with '/'.
class TPaths {
public:
    // $PALVANE_ROOT, or $XDG_DATA_HOME/Velmark/Palvane/ (default ~/.local/share/...).
    // Stands in for the program folder: a Linux program folder is not writable.
    static QString DataRoot();

    // The shipped resources: <executable dir>/../share/palvane/ when that folder exists,
    // else the build tree's staging folder.
    static QString ShareDir();

    // $XDG_CONFIG_HOME/Velmark/Palvane/registry.json (default ~/.config/...).
    static QString ConfigFile();

    // $XDG_STATE_HOME/Velmark/Palvane/ (default ~/.local/state/...).
    static QString JournalFolder();

    // Why no file can be made in the folder (created when missing); empty when one can.
    static QString WriteProblem(const QString& folder);
};
