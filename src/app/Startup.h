#pragma once

#include <QStringList>

// What exists before the program: the journal (with the switch) and the global context. StartCore runs at start-up with the arguments without the
// program path; EndCore runs at program end.
void StartCore(const QStringList& arguments);
void EndCore();

// Names the system zone file in TZ when TZ is unset. Qt asks the C library for the local
// zone for every local date-time it makes, and with TZ unset the C library looks at
// /etc/localtime on disk each time: one system call per player read. The zone stays the
// same; a zone changed while the program runs is noticed at the next start. Call it
// before any thread starts (StartCore does).
void PinLocalTimeZone();

// Keeps freed memory in the process for the next big read instead of returning it to the
// system at once (glibc only). Call it before any thread starts (StartCore does).
void KeepFreedMemory();
