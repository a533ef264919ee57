#include "platform/XmlTransform.h"

#include "platform/PalvaneError.h"
#include "platform/SafeFileWriter.h"
#include "platform/XmlDocument.h"
#include "platform/XmlErrorScope.h"
#include "platform/XmlLibrary.h"

#include <exception>

#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

namespace {

const QString ErrorClass = QStringLiteral("EXmlError");

QString Reason(const TXmlErrorScope& errors, const QString& fallback) {
    return errors.IsEmpty() ? fallback : errors.Text();
}

} // namespace

void TXmlTransform::Free::operator()(_xsltStylesheet* style) const {
    xsltFreeStylesheet(style);
}

TXmlTransform::TXmlTransform(const TXmlDocument& stylesheet) {
    TXmlLibrary::Initialise();
    if (stylesheet.IsEmpty())
        throw EPalvaneError(
            QStringLiteral("The stylesheet could not be loaded: %1").arg(stylesheet.ErrorText()),
            ErrorClass);
    TXmlErrorScope errors;
    // The stylesheet takes its document over; the caller keeps its own.
    xmlDocPtr copy = xmlCopyDoc(stylesheet.Handle(), 1);
    if (copy == nullptr)
        throw EPalvaneError(QStringLiteral("Out of memory copying the stylesheet"), ErrorClass);
    xsltStylesheetPtr style = xsltNewStylesheet();
    if (style == nullptr) {
        xmlFreeDoc(copy);
        throw EPalvaneError(QStringLiteral("Out of memory creating the stylesheet"), ErrorClass);
    }
    if (xsltParseStylesheetUser(style, copy) != 0 || style->errors > 0) {
        // On failure the document may or may not be attached; free it exactly once.
        if (style->doc != copy)
            xmlFreeDoc(copy);
        xsltFreeStylesheet(style);
        throw EPalvaneError(Reason(errors, QStringLiteral("The document is not a stylesheet")),
                            ErrorClass);
    }
    m_style.reset(style);
}

TXmlTransform::~TXmlTransform() = default;

namespace {

using TResultDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

TResultDocument Run(xsltStylesheetPtr style, const TXmlDocument& data, TXmlErrorScope& errors) {
    if (data.IsEmpty())
        throw EPalvaneError(
            QStringLiteral("The data could not be loaded: %1").arg(data.ErrorText()), ErrorClass);
    std::unique_ptr<xsltTransformContext, decltype(&xsltFreeTransformContext)> context(
        xsltNewTransformContext(style, data.Handle()), xsltFreeTransformContext);
    if (context == nullptr)
        throw EPalvaneError(QStringLiteral("Out of memory starting the transformation"),
                            ErrorClass);
    xsltSetCtxtSecurityPrefs(xsltGetDefaultSecurityPrefs(), context.get());
    xsltSetCtxtParseOptions(context.get(), TXmlLibrary::ParseOptions());
    xsltSetTransformErrorFunc(context.get(), &errors, &TXmlErrorScope::GenericHandler);

    TResultDocument result(
        xsltApplyStylesheetUser(style, data.Handle(), nullptr, nullptr, nullptr, context.get()),
        xmlFreeDoc);
    if (result == nullptr || context->state != XSLT_STATE_OK)
        throw EPalvaneError(Reason(errors, QStringLiteral("The transformation failed")),
                            ErrorClass);
    return result;
}

// The serialiser's sink. Its failure travels back through C code as -1; the error
// itself waits here until the serialiser has returned.
struct TFileSink {
    TSafeFileWriter& writer;
    std::exception_ptr error;
};

int WriteToSink(void* context, const char* bytes, int size) {
    auto* sink = static_cast<TFileSink*>(context);
    if (sink->error)
        return -1;
    try {
        sink->writer.Write(bytes, size);
        return size;
    } catch (...) {
        sink->error = std::current_exception();
        return -1;
    }
}

} // namespace

QString TXmlTransform::Apply(const TXmlDocument& data) const {
    TXmlErrorScope errors;
    const TResultDocument result = Run(m_style.get(), data, errors);

    // No encoder: the serialiser writes UTF-8 whatever xsl:output declares, so the text
    // decodes in one step.
    std::unique_ptr<xmlOutputBuffer, decltype(&xmlOutputBufferClose)> buffer(
        xmlAllocOutputBuffer(nullptr), xmlOutputBufferClose);
    if (buffer == nullptr || xsltSaveResultTo(buffer.get(), result.get(), m_style.get()) < 0)
        throw EPalvaneError(Reason(errors, QStringLiteral("The output could not be written")),
                            ErrorClass);
    return QString::fromUtf8(reinterpret_cast<const char*>(xmlOutputBufferGetContent(buffer.get())),
                             xmlOutputBufferGetSize(buffer.get()));
}

void TXmlTransform::ApplyToFile(const TXmlDocument& data, const QString& fileName) const {
    TXmlErrorScope errors;
    const TResultDocument result = Run(m_style.get(), data, errors);

    TSafeFileWriter file(fileName);
    TFileSink sink{file, nullptr};
    // The serialiser writes straight to the file, encoding as it goes.
    xmlCharEncodingHandlerPtr encoder =
        m_style->encoding != nullptr
            ? xmlFindCharEncodingHandler(reinterpret_cast<const char*>(m_style->encoding))
            : nullptr;
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(&WriteToSink, nullptr, &sink, encoder);
    if (buffer == nullptr)
        throw EPalvaneError(QStringLiteral("Out of memory writing the output"), ErrorClass);
    const int written = xsltSaveResultTo(buffer, result.get(), m_style.get());
    const bool closed = xmlOutputBufferClose(buffer) >= 0; // flushes what is left
    if (sink.error)
        std::rethrow_exception(sink.error);
    if (written < 0 || !closed)
        throw EPalvaneError(Reason(errors, QStringLiteral("The output could not be written")),
                            ErrorClass);
    file.Commit();
}

QString TXmlTransform::OutputEncoding() const {
    const xmlChar* encoding = m_style->encoding;
    return encoding != nullptr ? QString::fromUtf8(reinterpret_cast<const char*>(encoding))
                               : QString();
}

QString TXmlTransform::Transform(const TXmlDocument& data, const TXmlDocument& stylesheet) {
    return TXmlTransform(stylesheet).Apply(data);
}
