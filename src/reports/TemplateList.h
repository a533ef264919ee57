#pragma once

#include "reports/DocumentTemplate.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

// The template server's list, one template a line. No widgets and nothing but QtCore and
// ICU, so that it can be fuzzed on its own.
class TTemplateList {
public:
    // The entries of the list in its order. Left out: empty lines, lines without a real
    // date, names that are not plain or would leave the templates folder, and names that
    // only look like a folder here (localFolders) or like an entry listed earlier.
    static std::vector<TDocumentTemplate> Parse(const QByteArray& bytes,
                                                const QStringList& localFolders = {});
};
