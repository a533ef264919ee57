#pragma once

struct _xmlDoc;

// One-time set-up of libxml2, libxslt and libexslt for the whole process, and the parse
// options every document load uses. Every file the program reads may come from outside
// (a downloaded template, a hand-edited layout), so nothing is fetched from the network,
// no external entity or DTD is loaded, and libxml2's entity-expansion limits stay on.
class TXmlLibrary {
public:
    // Safe to call many times; the work is done once.
    static void Initialise();

    // Options for xmlRead*: no network, no entity substitution, no DTD loading.
    static int ParseOptions();

    // Replaces the references to the document's internal entities (a stylesheet's
    // "&nbsp;") by their content, as a reader expects; references to external entities are
    // dropped unread. Returns false, leaving the tree part-done, when the expansion would
    // grow beyond a sane size.
    static bool ExpandInternalEntities(_xmlDoc* doc);
};
