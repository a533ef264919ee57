/*
 * Holds the single process-wide TGlo and the probe that OpenStore asks. Glo() creates the instance
 * on first use, or Create does so at start-up, and Free destroys it. It also formats the version
 * text.
 */
#include "app/Glo.h"

#include "app/KIVRegistry.h"
#include "app/Progress.h"
#include "model/MonthTable.h"

#include <Version.h>

#include <atomic>

namespace {

// Owned here. After Free, the next Glo() makes a fresh context with a new registry and progress of
// its own.
std::unique_ptr<TGlo> theGlo;
// Process-wide, not per context: it is the same for every store and every context.
std::atomic<TGlo::TStoreOpenProbe> storeOpenProbe{nullptr};

} // namespace

void TGlo::Create() {
    if (!theGlo)
        theGlo = std::make_unique<TGlo>();
}

void TGlo::Free() {
    theGlo.reset();
}

bool TGlo::Exists() {
    return theGlo != nullptr;
}

TGlo::TGlo()
    : m_ownRegistry(std::make_unique<TKIVRegistry>()),
      m_ownProgress(std::make_unique<TProgress>()) {}

TGlo::~TGlo() {
    // Freed in the order they were created.
    m_ownRegistry.reset();
    m_ownProgress.reset();
}

TDataBaseDataModule* TGlo::OpenStore() const {
    const TStoreOpenProbe probe = storeOpenProbe.load();
    // OpenStore gives nullptr when no store is set, when no store has installed its probe yet, or
    // when the probe reports the store closed.
    if (!m_dataStore || !probe || !probe(*m_dataStore))
        return nullptr;
    return m_dataStore;
}

void TGlo::SetStoreOpenProbe(TStoreOpenProbe probe) {
    storeOpenProbe.store(probe);
}

QString TGlo::MonthName(int number) {
    return TMonthTable::Name(number);
}

int TGlo::MonthNumber(const QString& name) {
    return TMonthTable::Number(name);
}

TGlo& Glo() {
    TGlo::Create();
    return *theGlo;
}

QString VersionText() {
    return QStringLiteral("%1.%2.%3  (Build %4)")
        .arg(PalvaneVersion::Major)
        .arg(PalvaneVersion::Minor)
        .arg(PalvaneVersion::Release)
        .arg(PalvaneVersion::Build);
}
