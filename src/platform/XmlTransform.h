#pragma once

#include <QString>

#include <memory>

class TXmlDocument;
struct _xsltStylesheet;

// A compiled XSLT 1.0 stylesheet. Transformations may read local files (xsl:import,
// document()) but never write files, create folders or use the network.
class TXmlTransform {
public:
    // Throws EPalvaneError ("EXmlError") when the document is empty or not a stylesheet.
    explicit TXmlTransform(const TXmlDocument& stylesheet);
    ~TXmlTransform();
    TXmlTransform(const TXmlTransform&) = delete;
    TXmlTransform& operator=(const TXmlTransform&) = delete;

    // The output as one text. Every "&" of the resulting text is written as "&amp;".
    // Throws EPalvaneError ("EXmlError") when the data is empty or the transform fails.
    QString Apply(const TXmlDocument& data) const;

    // Replaces the file with the output as libxslt serialises it, in the encoding
    // xsl:output declares (UTF-8 when none); characters that encoding cannot hold become
    // character references. Throws EPalvaneError ("EXmlError") as Apply does, and
    // ("EFCreateError") when the file cannot be written.
    void ApplyToFile(const TXmlDocument& data, const QString& fileName) const;

    // The encoding the stylesheet's xsl:output declares (empty when none); the text of
    // Apply is already decoded, this tells in which encoding to write it to a file.
    QString OutputEncoding() const;

    static QString Transform(const TXmlDocument& data, const TXmlDocument& stylesheet);

private:
    struct Free {
        void operator()(_xsltStylesheet* style) const;
    };
    std::unique_ptr<_xsltStylesheet, Free> m_style;
};
