#include "platform/XmlLibrary.h"

#include "platform/XmlFileAccess.h"

#include <libexslt/exslt.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/xslt.h>

#include <QByteArray>
#include <QFileInfo>
#include <QUrl>
#include <QtGlobal>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

#include <mutex>

namespace {

xsltDocLoaderFunc originalLoader = nullptr;

// The libraries allocate through these; they count what a run on this thread holds, so
// a template that builds a huge result is stopped before it takes all the memory.
thread_local qint64* t_allocated = nullptr;

void* CountedMalloc(size_t size) {
    void* block = std::malloc(size);
    if (block != nullptr && t_allocated != nullptr)
        *t_allocated += qint64(malloc_usable_size(block));
    return block;
}

void* CountedRealloc(void* old, size_t size) {
    const qint64 before =
        old != nullptr && t_allocated != nullptr ? qint64(malloc_usable_size(old)) : 0;
    void* block = std::realloc(old, size);
    if (block != nullptr && t_allocated != nullptr)
        *t_allocated += qint64(malloc_usable_size(block)) - before;
    return block;
}

void CountedFree(void* block) {
    if (block != nullptr && t_allocated != nullptr)
        *t_allocated -= qint64(malloc_usable_size(block));
    std::free(block);
}

char* CountedStrdup(const char* text) {
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(CountedMalloc(size));
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}

// Entities nest at most this deep; libxml2 refuses deeper ones while parsing already.
constexpr int NestingLimit = 40;

// The internal entity a reference names, or null for any other (external, unknown).
xmlEntityPtr InternalEntity(xmlNodePtr reference) {
    xmlEntityPtr entity = xmlGetDocEntity(reference->doc, reference->name);
    return entity != nullptr && entity->etype == XML_INTERNAL_GENERAL_ENTITY ? entity : nullptr;
}

bool ExpandChildren(xmlNodePtr parent, qsizetype& budget, int depth);

// Expands every element below parent: its attribute values and its content.
bool ExpandElement(xmlNodePtr element, qsizetype& budget, int depth) {
    for (xmlAttrPtr attribute = element->properties; attribute != nullptr;
         attribute = attribute->next)
        if (!ExpandChildren(reinterpret_cast<xmlNodePtr>(attribute), budget, depth))
            return false;
    return ExpandChildren(element, budget, depth);
}

// Builds a parent's new child list in one pass: adjacent text, from the document and from
// entities alike, is gathered in one buffer and becomes one node, so a long run of
// references costs time in proportion to its length.
class TChildList {
public:
    explicit TChildList(xmlNodePtr parent) : m_parent(parent) {}

    void AddText(const xmlChar* text) {
        if (text != nullptr)
            m_text.append(reinterpret_cast<const char*>(text));
        m_hasText = true;
    }

    void AddNode(xmlNodePtr node) {
        FlushText();
        Link(node);
    }

    // The references of an entity's content are expanded on the way.
    bool AddEntity(xmlEntityPtr entity, qsizetype& budget, int depth) {
        budget -= qMax<qsizetype>(entity->length, 1);
        if (budget < 0 || depth > NestingLimit)
            return false;
        for (xmlNodePtr part = entity->children; part != nullptr; part = part->next) {
            if (part->type == XML_TEXT_NODE) {
                AddText(part->content);
            } else if (part->type == XML_ENTITY_REF_NODE) {
                if (xmlEntityPtr inner = InternalEntity(part);
                    inner != nullptr && !AddEntity(inner, budget, depth + 1))
                    return false;
            } else {
                xmlNodePtr copy = xmlDocCopyNode(part, m_parent->doc, 1);
                if (copy == nullptr)
                    return false;
                AddNode(copy);
                if (copy->type == XML_ELEMENT_NODE && !ExpandElement(copy, budget, depth + 1))
                    return false;
            }
        }
        return true;
    }

    void Finish() {
        FlushText();
        m_parent->last = m_last;
        if (m_last == nullptr)
            m_parent->children = nullptr;
    }

private:
    void FlushText() {
        if (!m_hasText)
            return;
        m_hasText = false;
        if (m_text.isEmpty())
            return;
        xmlNodePtr text =
            xmlNewDocTextLen(m_parent->doc, reinterpret_cast<const xmlChar*>(m_text.constData()),
                             int(qMin<qsizetype>(m_text.size(), INT_MAX)));
        m_text.clear();
        if (text != nullptr)
            Link(text);
    }

    void Link(xmlNodePtr node) {
        node->parent = m_parent;
        node->prev = m_last;
        node->next = nullptr;
        if (m_last != nullptr)
            m_last->next = node;
        else
            m_parent->children = node;
        m_last = node;
    }

    xmlNodePtr m_parent;
    xmlNodePtr m_last = nullptr;
    QByteArray m_text;
    bool m_hasText = false;
};

// Replaces the references below parent (an element, or an attribute, whose value is a
// list of text and references) by the content of internal entities; references to
// external entities are dropped unread. False when the budget runs out.
bool ExpandChildren(xmlNodePtr parent, qsizetype& budget, int depth) {
    bool hasReference = false;
    for (xmlNodePtr child = parent->children; child != nullptr; child = child->next) {
        if (child->type == XML_ENTITY_REF_NODE)
            hasReference = true;
        else if (child->type == XML_ELEMENT_NODE && !ExpandElement(child, budget, depth))
            return false;
    }
    if (!hasReference)
        return true;
    TChildList list(parent);
    xmlNodePtr child = parent->children;
    parent->children = parent->last = nullptr;
    bool ok = true;
    while (child != nullptr) {
        xmlNodePtr next = child->next;
        child->prev = child->next = nullptr;
        if (child->type == XML_TEXT_NODE || child->type == XML_ENTITY_REF_NODE) {
            if (child->type == XML_TEXT_NODE)
                list.AddText(child->content);
            else if (xmlEntityPtr entity = InternalEntity(child); ok && entity != nullptr)
                ok = list.AddEntity(entity, budget, depth + 1);
            child->parent = nullptr;
            xmlFreeNode(child);
        } else {
            list.AddNode(child);
        }
        child = next;
    }
    list.Finish();
    return ok;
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

// The local path a URL or path names; empty for any other scheme.
QString LocalPath(const char* url) {
    const QString text = QString::fromUtf8(url);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (colon > 0 && (slash < 0 || colon < slash)) { // it has a scheme
        const QUrl parsed(text);
        return parsed.isLocalFile() ? parsed.toLocalFile() : QString();
    }
    // A relative reference resolved against a plain path keeps its escapes.
    return QFileInfo::exists(text) ? text : QUrl::fromPercentEncoding(text.toUtf8());
}

// Every file libxml2 opens by name (imported stylesheets, document() files) comes through
// here: only what the running transformation's access allows is read, and it is read
// whole before parsing, so a device or FIFO never gets opened.
xmlParserInputPtr SafeEntityLoader(const char* url, const char* /*id*/, xmlParserCtxtPtr ctxt) {
    const QString path = url != nullptr ? LocalPath(url) : QString();
    const std::optional<QByteArray> bytes = TXmlFileAccess::Current().Read(path);
    if (!bytes)
        return nullptr; // the caller says what it could not load
    xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateMem(
        bytes->constData(), int(bytes->size()), XML_CHAR_ENCODING_NONE);
    if (buffer == nullptr)
        return nullptr;
    xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
    if (input == nullptr) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    // The name is the base for the file's own relative references.
    input->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(url)));
    return input;
}

int CheckReadFile(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* path) {
    return path != nullptr && TXmlFileAccess::Current().Allows(QString::fromUtf8(path)) ? 1 : 0;
}

// Templates read only the local files their transformation allows (xsl:import,
// xsl:include, document()); they never write anything or touch the network.
void InstallSecurityPrefs() {
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_FILE, CheckReadFile);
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
        // The same malloc underneath, so blocks from before the switch free alike.
        xmlMemSetup(CountedFree, CountedMalloc, CountedRealloc, CountedStrdup);
        xmlInitParser();
        exsltRegisterAll();
        originalLoader = xsltDocDefaultLoader;
        xsltSetLoaderFunc(SafeLoader);
        xmlSetExternalEntityLoader(SafeEntityLoader);
        InstallSecurityPrefs();
    });
}

qint64* TXmlLibrary::CountAllocations(qint64* counter) {
    qint64* previous = t_allocated;
    t_allocated = counter;
    return previous;
}

int TXmlLibrary::ParseOptions() {
    return XML_PARSE_NONET;
}

bool TXmlLibrary::ExpandInternalEntities(_xmlDoc* doc) {
    if (doc == nullptr || doc->intSubset == nullptr)
        return true; // no DTD, no entities of its own
    qsizetype budget = ExpansionLimit;
    return ExpandChildren(reinterpret_cast<xmlNodePtr>(doc), budget, 0);
}

namespace {

bool AppendContent(xmlNodePtr node, QByteArray& text, qsizetype& budget, int depth) {
    if (depth > NestingLimit)
        return false;
    for (; node != nullptr; node = node->next) {
        switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (node->content != nullptr)
                text.append(reinterpret_cast<const char*>(node->content));
            break;
        case XML_ELEMENT_NODE:
            if (!AppendContent(node->children, text, budget, depth))
                return false;
            break;
        case XML_ENTITY_REF_NODE:
            if (xmlEntityPtr entity = InternalEntity(node)) {
                budget -= qMax<qsizetype>(entity->length, 1);
                if (budget < 0 || !AppendContent(entity->children, text, budget, depth + 1))
                    return false;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace

std::optional<QByteArray> TXmlLibrary::Content(_xmlNode* node, qsizetype& budget) {
    QByteArray text;
    switch (node->type) {
    case XML_ELEMENT_NODE:
        if (!AppendContent(node->children, text, budget, 0))
            return std::nullopt;
        break;
    case XML_ENTITY_REF_NODE:
        if (!AppendContent(node, text, budget, 0))
            return std::nullopt;
        break;
    default:
        if (node->content != nullptr)
            text = reinterpret_cast<const char*>(node->content);
    }
    return text;
}
