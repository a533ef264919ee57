#pragma once

#include "platform/XmlFileAccess.h"

#include <QString>

#include <memory>

class TXmlDocument;
class TXmlRunControl;
struct _xsltStylesheet;

// A compiled XSLT 1.0 stylesheet. Transformations read only the local files their access
// allows (xsl:import, xsl:include, document()) and never write files, create folders or
// use the network.
class TXmlTransform {
public:
    // Reads within the stylesheet's own folder (none for a stylesheet held in memory).
    // Throws EPalvaneError ("EXmlError") when the document is empty or not a stylesheet.
    explicit TXmlTransform(const TXmlDocument& stylesheet);
    TXmlTransform(const TXmlDocument& stylesheet, TXmlFileAccess access);
    ~TXmlTransform();
    TXmlTransform(const TXmlTransform&) = delete;
    TXmlTransform& operator=(const TXmlTransform&) = delete;

    // The output as one text. Every "&" of the resulting text is written as "&amp;".
    // Throws EPalvaneError ("EXmlError") when the data is empty, the transform fails or
    // the control stopped it (its StopMessage tells why).
    QString Apply(const TXmlDocument& data, TXmlRunControl* control = nullptr) const;

    // Replaces the file with the output as libxslt serialises it, in the encoding
    // xsl:output declares (UTF-8 when none); characters that encoding cannot hold become
    // character references. Throws EPalvaneError ("EXmlError") as Apply does, and
    // ("EFCreateError") when the file cannot be written; the old file then stays.
    void ApplyToFile(const TXmlDocument& data, const QString& fileName,
                     TXmlRunControl* control = nullptr) const;

    // The encoding the stylesheet's xsl:output declares (empty when none); the text of
    // Apply is already decoded, this tells in which encoding to write it to a file.
    QString OutputEncoding() const;

    static QString Transform(const TXmlDocument& data, const TXmlDocument& stylesheet);

private:
    struct Free {
        void operator()(_xsltStylesheet* style) const;
    };
    TXmlFileAccess m_access;
    std::unique_ptr<_xsltStylesheet, Free> m_style;
};
