/*
 * Streams an XML file through libxml2's text reader without building a tree, feeding it from the
 * member QFile through two I/O callbacks. Every failure, whether opening, reading, parsing or
 * entity expansion, ends in Fail, which throws and prefers the messages m_errors collected over
 * its own reason. Text expands the current node and measures its content against m_budget, which
 * starts at TXmlLibrary::ExpansionLimit.
 */
#include "platform/XmlReader.h"

#include "platform/PalvaneError.h"
#include "platform/XmlLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <libxml/xmlreader.h>

namespace {

// Returns the byte count, 0 at the end and -1 when QFile fails; Read then reports the file's own
// error text.
int ReadFromFile(void* context, char* buffer, int size) {
    const qint64 read = static_cast<QFile*>(context)->read(buffer, size);
    return read < 0 ? -1 : int(read);
}

// Reports success without closing, since m_file is a member and closes with the reader.
int KeepOpen(void*) {
    return 0; // the QFile closes with its owner
}

} // namespace

TXmlReader::TXmlReader(const QString& fileName)
    : m_fileName(fileName), m_file(fileName), m_budget(TXmlLibrary::ExpansionLimit) {
    TXmlLibrary::Initialise();
    if (!m_file.open(QIODevice::ReadOnly))
        Fail(m_file.errorString());
    // The absolute file URL becomes the document's base, so relative references resolve against
    // the file's folder.
    const QByteArray url = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toEncoded();
    m_reader = xmlReaderForIO(&ReadFromFile, &KeepOpen, &m_file, url.constData(), nullptr,
                              TXmlLibrary::ParseOptions());
    if (m_reader == nullptr)
        Fail(QStringLiteral("out of memory"));
}

TXmlReader::~TXmlReader() {
    if (m_reader != nullptr)
        xmlFreeTextReader(m_reader);
}

void TXmlReader::Fail(const QString& reason) {
    // When libxml reported something, its collected text replaces the given reason.
    const QString why = m_errors.IsEmpty() ? reason : m_errors.Text();
    throw EPalvaneError(QStringLiteral("The file \"%1\" cannot be read. %2")
                            .arg(QDir::toNativeSeparators(m_fileName), why),
                        QStringLiteral("EXmlError"));
}

bool TXmlReader::Read() {
    const int result = xmlTextReaderRead(m_reader);
    // A file error is checked even when the parser did not fail, and its text wins over the
    // generic parse message.
    if (result < 0 || m_file.error() != QFileDevice::NoError)
        Fail(m_file.error() != QFileDevice::NoError ? m_file.errorString()
                                                    : QStringLiteral("It is not well-formed XML."));
    return result == 1;
}

int TXmlReader::Depth() const {
    return xmlTextReaderDepth(m_reader);
}

bool TXmlReader::IsElement() const {
    return xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_ELEMENT;
}

bool TXmlReader::IsEmptyElement() const {
    return xmlTextReaderIsEmptyElement(m_reader) == 1;
}

bool TXmlReader::IsWalkable() const {
    switch (xmlTextReaderNodeType(m_reader)) {
    case XML_READER_TYPE_ELEMENT:
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_CDATA:
    case XML_READER_TYPE_ENTITY_REFERENCE:
    case XML_READER_TYPE_PROCESSING_INSTRUCTION:
    case XML_READER_TYPE_COMMENT:
        return true;
    default:
        return false;
    }
}

QString TXmlReader::PlainName() const {
    if (!IsElement() || xmlTextReaderConstNamespaceUri(m_reader) != nullptr)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(xmlTextReaderConstLocalName(m_reader)));
}

QString TXmlReader::Text() {
    xmlNodePtr node =
        IsElement() ? xmlTextReaderExpand(m_reader) : xmlTextReaderCurrentNode(m_reader);
    if (node == nullptr)
        Fail(QStringLiteral("It is not well-formed XML."));
    const std::optional<QByteArray> text = TXmlLibrary::Content(node, m_budget);
    if (!text)
        Fail(QStringLiteral("The document's entities expand too far."));
    return QString::fromUtf8(*text).trimmed();
}
