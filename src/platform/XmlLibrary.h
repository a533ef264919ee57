#pragma once

#include <QByteArray>

#include <optional>

struct _xmlDoc;
struct _xmlNode;

// One-time set-up of libxml2, libxslt and libexslt for the whole process, and the parse
// options every document load uses. Every file the program reads may come from outside
// (a downloaded template, a hand-edited layout), so nothing is fetched from the network,
// no external entity or DTD is loaded, and libxml2's entity-expansion limits stay on.
class TXmlLibrary {
public:
    // Safe to call many times; the work is done once.
    static void Initialise();

    // From now on the bytes libxml2 and libxslt allocate on this thread, less what they
    // free, are added to *counter (null: not counted); gives the previous counter.
    static qint64* CountAllocations(qint64* counter);

    // Options for xmlRead*: no network, no entity substitution, no DTD loading.
    static int ParseOptions();

    // The parser has already refused entities that expand explosively; this bounds what is
    // left, so a document can never grow by more than this through its entities.
    static constexpr qsizetype ExpansionLimit = 16 * 1024 * 1024;

    // Replaces the references to the document's internal entities (a stylesheet's
    // "&nbsp;") by their content, in element content and attribute values alike, as a
    // reader expects; references to external entities are dropped unread. Returns false,
    // leaving the tree part-done, when the expansion would grow beyond ExpansionLimit.
    static bool ExpandInternalEntities(_xmlDoc* doc);

    // The text content of a node as xmlNodeGetContent gives it (the text below an
    // element; an entity reference's replacement; the value of any other node), with
    // internal entities expanded at the cost of the budget; nothing when it runs out.
    static std::optional<QByteArray> Content(_xmlNode* node, qsizetype& budget);
};
