#pragma once

#include <QStringList>

// What exists before the main window: the journal (with the switch), the global context
// and the three dispatchers. StartCore runs at start-up with the arguments without the
// program path; EndCore runs at program end.
void StartCore(const QStringList& arguments);
void EndCore();
