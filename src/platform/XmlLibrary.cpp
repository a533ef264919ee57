#include "platform/XmlLibrary.h"

#include <libexslt/exslt.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/xslt.h>

#include <QtGlobal>

#include <mutex>

namespace {

xsltDocLoaderFunc originalLoader = nullptr;

// The parser has already refused entities that expand explosively; this bounds what is
// left, so a document can never grow by more than this through its entities.
constexpr qsizetype ExpansionLimit = 16 * 1024 * 1024;

bool ExpandChildren(xmlNodePtr parent, qsizetype& budget);

// The copied content of one internal entity, itself expanded, or null when there is none.
xmlNodePtr ExpandedCopy(xmlNodePtr reference, qsizetype& budget) {
    xmlEntityPtr entity = xmlGetDocEntity(reference->doc, reference->name);
    if (entity == nullptr || entity->etype != XML_INTERNAL_GENERAL_ENTITY ||
        entity->children == nullptr)
        return nullptr;
    budget -= entity->length;
    if (budget < 0)
        return nullptr;
    xmlNodePtr holder = xmlNewDocNode(reference->doc, nullptr, BAD_CAST "entity", nullptr);
    xmlAddChildList(holder, xmlDocCopyNodeList(reference->doc, entity->children));
    if (!ExpandChildren(holder, budget)) {
        xmlFreeNode(holder);
        return nullptr;
    }
    return holder;
}

// Expanded entities leave runs of text nodes; a reader expects one text.
void MergeAdjacentText(xmlNodePtr parent) {
    for (xmlNodePtr child = parent->children; child != nullptr; child = child->next) {
        while (child->type == XML_TEXT_NODE && child->next != nullptr &&
               child->next->type == XML_TEXT_NODE) {
            xmlNodePtr next = child->next;
            xmlNodeAddContent(child, next->content);
            xmlUnlinkNode(next);
            xmlFreeNode(next);
        }
    }
}

bool ExpandChildren(xmlNodePtr parent, qsizetype& budget) {
    bool expanded = false;
    for (xmlNodePtr child = parent->children; child != nullptr;) {
        xmlNodePtr next = child->next;
        if (child->type == XML_ENTITY_REF_NODE) {
            if (xmlNodePtr holder = ExpandedCopy(child, budget)) {
                while (xmlNodePtr part = holder->children) {
                    xmlUnlinkNode(part);
                    xmlAddPrevSibling(child, part); // merges text; may free part
                }
                xmlFreeNode(holder);
            }
            if (budget < 0)
                return false;
            xmlUnlinkNode(child);
            xmlFreeNode(child);
            expanded = true;
        } else if (child->type == XML_ELEMENT_NODE && !ExpandChildren(child, budget)) {
            return false;
        }
        child = next;
    }
    if (expanded)
        MergeAdjacentText(parent);
    return true;
}

// libxslt loads imported stylesheets and document() files with options that substitute
// entities and load DTDs; take those out before handing the load on.
xmlDocPtr SafeLoader(const xmlChar* uri, xmlDictPtr dict, int options, void* ctxt,
                     xsltLoadType type) {
    const int unsafe = XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR |
                       XML_PARSE_DTDVALID | XML_PARSE_HUGE | XML_PARSE_XINCLUDE;
    xmlDocPtr doc = originalLoader(uri, dict, (options & ~unsafe) | XML_PARSE_NONET, ctxt, type);
    if (doc != nullptr && !TXmlLibrary::ExpandInternalEntities(doc)) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    return doc;
}

// Templates may read local files (xsl:import, document()) but never write anything or
// touch the network.
void InstallSecurityPrefs() {
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    xsltSetDefaultSecurityPrefs(prefs); // held for the life of the process
}

} // namespace

void TXmlLibrary::Initialise() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        exsltRegisterAll();
        originalLoader = xsltDocDefaultLoader;
        xsltSetLoaderFunc(SafeLoader);
        InstallSecurityPrefs();
    });
}

int TXmlLibrary::ParseOptions() {
    return XML_PARSE_NONET;
}

bool TXmlLibrary::ExpandInternalEntities(_xmlDoc* doc) {
    if (doc == nullptr || doc->intSubset == nullptr)
        return true; // no DTD, no entities of its own
    qsizetype budget = ExpansionLimit;
    return ExpandChildren(reinterpret_cast<xmlNodePtr>(doc), budget);
}
