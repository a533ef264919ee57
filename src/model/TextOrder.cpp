#include "model/TextOrder.h"

QLocale TTextOrder::Locale() {
    const QLocale locale;
    // Qt resolves "und" and AnyLanguage to C, whose collation is code point order;
    // English has no tailoring of its own: it is the root collation.
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English);
    return locale;
}

QCollator TTextOrder::Collator(Qt::CaseSensitivity sensitivity) {
    QCollator collator(Locale());
    collator.setCaseSensitivity(sensitivity);
    return collator;
}
