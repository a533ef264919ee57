/*
 * Loads XML from a file or from memory into a libxml2 tree and answers root-element and XPath
 * queries on it. LoadFile and LoadBytes both end in Parse, which turns every failure into an empty
 * document with an error text. Parse runs libxml2 under a TXmlErrorScope so its messages become
 * that text, and expands internal entities within TXmlLibrary's budget before keeping the tree.
 */
#include "platform/XmlDocument.h"

#include "platform/XmlErrorScope.h"
#include "platform/XmlLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <climits>

void TXmlDocument::Free::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

TXmlDocument::TXmlDocument() = default;
TXmlDocument::~TXmlDocument() = default;
TXmlDocument::TXmlDocument(TXmlDocument&&) noexcept = default;
TXmlDocument& TXmlDocument::operator=(TXmlDocument&&) noexcept = default;

TXmlDocument TXmlDocument::LoadFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        TXmlDocument empty;
        empty.m_error = QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString());
        return empty;
    }
    // The file URL is the base for relative references (xsl:import, document()).
    const QByteArray url = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toEncoded();
    // When mapping fails or the size is zero, the bytes come from readAll instead; an empty file
    // then reaches Parse with size 0 and gets "The document is empty".
    const qint64 size = file.size();
    if (size > 0) {
        // The mapping belongs to file, which lives until this return has finished, so Parse reads
        // it while it is still valid.
        if (const uchar* mapped = file.map(0, size))
            return Parse(reinterpret_cast<const char*>(mapped), size, url);
    }
    const QByteArray bytes = file.readAll();
    return Parse(bytes.constData(), bytes.size(), url);
}

TXmlDocument TXmlDocument::LoadBytes(const QByteArray& bytes, const QString& baseUrl) {
    return Parse(bytes.constData(), bytes.size(), baseUrl.toUtf8());
}

TXmlDocument TXmlDocument::Parse(const char* data, qsizetype size, const QByteArray& url) {
    TXmlLibrary::Initialise();
    TXmlDocument result;
    // xmlReadMemory takes an int length, so anything above INT_MAX is refused here rather than cut
    // short by the cast.
    if (size <= 0 || size > INT_MAX) {
        result.m_error = size <= 0 ? QStringLiteral("The document is empty")
                                   : QStringLiteral("The document is too large");
        return result;
    }
    TXmlErrorScope errors;
    result.m_doc.reset(xmlReadMemory(data, static_cast<int>(size),
                                     url.isEmpty() ? nullptr : url.constData(), nullptr,
                                     TXmlLibrary::ParseOptions()));
    // Expansion beyond TXmlLibrary::ExpansionLimit leaves the tree part-done, so the whole
    // document is dropped.
    if (result.m_doc != nullptr && !TXmlLibrary::ExpandInternalEntities(result.m_doc.get())) {
        errors.Add(QStringLiteral("The document's entities expand too far"));
        result.m_doc.reset();
    }
    // A parse that yields no root element also counts as a failure; the collected messages become
    // the error, or a plain text when libxml2 reported nothing.
    if (result.m_doc == nullptr || xmlDocGetRootElement(result.m_doc.get()) == nullptr) {
        result.m_doc.reset();
        result.m_error =
            errors.IsEmpty() ? QStringLiteral("The document could not be read") : errors.Text();
    }
    return result;
}

QString TXmlDocument::XmlText() const {
    if (m_doc == nullptr)
        return {};
    xmlChar* text = nullptr;
    int size = 0;
    // Serialising as UTF-8 matches fromUtf8 whatever encoding the document declared.
    xmlDocDumpMemoryEnc(m_doc.get(), &text, &size, "UTF-8");
    QString result = QString::fromUtf8(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return result;
}

TXmlNode TXmlDocument::DocumentElement() const {
    return m_doc != nullptr ? TXmlNode(xmlDocGetRootElement(m_doc.get())) : TXmlNode();
}

TXmlNode TXmlDocument::SelectSingleNode(const QString& path) const {
    if (m_doc == nullptr)
        return {};
    TXmlErrorScope errors;
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(
        xmlXPathNewContext(m_doc.get()), xmlXPathFreeContext);
    if (context == nullptr)
        return {};
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> found(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path.toUtf8().constData()),
                               context.get()),
        xmlXPathFreeObject);
    // Only a non-empty node-set gives a node; a number, string or boolean result, or an expression
    // that fails to evaluate, gives a null TXmlNode.
    if (found == nullptr || found->type != XPATH_NODESET ||
        xmlXPathNodeSetIsEmpty(found->nodesetval))
        return {};
    return TXmlNode(xmlXPathNodeSetItem(found->nodesetval, 0));
}
