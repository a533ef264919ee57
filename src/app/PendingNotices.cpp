/*
 * Keeps one process-wide list of notice texts behind a mutex. Add appends a text unless an equal
 * one is already waiting; Take hands back the whole list and leaves it empty.
 */
#include "app/PendingNotices.h"

#include <mutex>

namespace {

// Function-local statics are built on first use, so Add works even during static initialisation.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

QStringList& Waiting() {
    static QStringList texts;
    return texts;
}

} // namespace

void TPendingNotices::Add(const QString& text) {
    const std::lock_guard guard(Lock());
    if (!Waiting().contains(text))
        Waiting() << text;
}

QStringList TPendingNotices::Take() {
    const std::lock_guard guard(Lock());
    QStringList texts;
    // Swapping empties the shared list in the same locked step, so a text is handed out once.
    texts.swap(Waiting());
    return texts;
}
