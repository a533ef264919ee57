#pragma once

#include <QString>

// Each test process works in folders of its own: PALVANE_ROOT, XDG_CONFIG_HOME,
// XDG_STATE_HOME and XDG_DATA_HOME point into one temporary folder, removed at exit.
namespace TestEnvironment {

// Creates the folders and sets the variables; called by the test mains.
void Install();

// The temporary folder holding everything of this process.
QString Base();

// The program data root (PALVANE_ROOT), ending with '/'.
QString Root();

// The build tree's staged resources (share/palvane), ending with '/'.
QString ShareDir();

// The source tree's top folder, ending with '/'.
QString SourceDir();

// A fresh empty folder below Base().
QString NewFolder(const QString& name);

} // namespace TestEnvironment
