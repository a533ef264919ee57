#include "app/Glo.h"

#include "app/KIVRegistry.h"
#include "app/Progress.h"
#include "exchange/Settings.h"

#include <Version.h>

#include <array>

namespace {

std::unique_ptr<TGlo> theGlo;

// "Novermber" is how the eleventh month is spelled throughout the program's texts.
const std::array<const char*, 12> monthNames = {"January",   "February", "March",     "April",
                                                "May",       "June",     "July",      "August",
                                                "September", "October",  "Novermber", "December"};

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
    : m_registry(std::make_unique<TKIVRegistry>()), m_settings(std::make_unique<TSettings>()),
      m_progress(std::make_unique<TProgress>()) {}

TGlo::~TGlo() {
    // Freed in the order they were created.
    m_registry.reset();
    m_settings.reset();
    m_progress.reset();
}

QString TGlo::MonthName(int number) {
    if (number < 1 || number > int(monthNames.size()))
        return QString();
    return QString::fromLatin1(monthNames[number - 1]);
}

int TGlo::MonthNumber(const QString& name) {
    for (size_t i = 0; i < monthNames.size(); ++i) {
        if (name == QLatin1String(monthNames[i]))
            return int(i) + 1;
    }
    return 0;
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
