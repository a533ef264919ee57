#pragma once

#include "platform/XmlNode.h"

#include <QString>

#include <memory>

struct _xmlDoc;

// A loaded XML document. Loading never throws: a missing or malformed file gives an
// empty document (IsEmpty, an empty XmlText), which is how callers test for failure;
// ErrorText says why.
class TXmlDocument {
public:
    TXmlDocument();
    ~TXmlDocument();
    TXmlDocument(TXmlDocument&&) noexcept;
    TXmlDocument& operator=(TXmlDocument&&) noexcept;

    // Loads the file synchronously. The file's declared encoding is honoured.
    static TXmlDocument LoadFile(const QString& fileName);
    // Parses a text held in memory; baseUrl resolves relative references.
    static TXmlDocument LoadBytes(const QByteArray& bytes, const QString& baseUrl = {});

    bool IsEmpty() const { return m_doc == nullptr; }
    // The document serialised as text; empty for an empty document.
    QString XmlText() const;
    QString ErrorText() const { return m_error; }

    TXmlNode DocumentElement() const;
    // The first node that the path (absolute, e.g. "/document/players") selects.
    TXmlNode SelectSingleNode(const QString& path) const;

    _xmlDoc* Handle() const { return m_doc.get(); }

private:
    struct Free {
        void operator()(_xmlDoc* doc) const;
    };
    static TXmlDocument Parse(const char* data, qsizetype size, const QByteArray& url);

    std::unique_ptr<_xmlDoc, Free> m_doc;
    QString m_error;
};
