// The XML processor's load with its entity budget, and the walk every reader does over the
// loaded tree (names, texts, attributes).

#include "FuzzSupport.h"

#include "platform/XmlDocument.h"

#include <libxml/tree.h>

namespace {

// The budget is shared by the whole recursion. It counts every node visited in the tree, so the
// walk stops after 20000 nodes however wide or deep the document is.
void Walk(const TXmlNode& node, int& budget) {
    for (TXmlNode child = node.FirstChild(); !child.IsNull() && budget > 0;
         child = child.NextSibling()) {
        --budget;
        child.Name();
        if (child.IsElement()) {
            // Reads the libxml attribute chain straight from the node handle, so each attribute
            // present is fetched by name through Attribute.
            for (xmlAttrPtr attribute = child.Handle()->properties; attribute != nullptr;
                 attribute = attribute->next)
                child.Attribute(QString::fromUtf8(reinterpret_cast<const char*>(attribute->name)));
            Walk(child, budget);
        } else {
            child.Text();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TXmlDocument doc =
        TXmlDocument::LoadBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // An empty document means the load refused the bytes, so there is nothing to walk.
    if (doc.IsEmpty())
        return 0;
    int budget = 20000;
    Walk(doc.DocumentElement(), budget);
    doc.DocumentElement().Text();
    doc.XmlText();
    doc.SelectSingleNode(QStringLiteral("/document/players"));
    return 0;
}
