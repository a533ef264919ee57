#include "platform/XmlTransform.h"

#include "platform/PalvaneError.h"
#include "platform/SafeFileWriter.h"
#include "platform/XmlDocument.h"
#include "platform/XmlErrorScope.h"
#include "platform/XmlLibrary.h"
#include "platform/XmlRunControl.h"

#include <QDeadlineTimer>
#include <QUrl>

#include <cstring>
#include <exception>
#include <mutex>
#include <optional>

#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxml/globals.h>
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

namespace {

QString FileOf(const TXmlDocument& document) {
    if (document.IsEmpty() || document.Handle()->URL == nullptr)
        return {};
    const QUrl url(QString::fromUtf8(reinterpret_cast<const char*>(document.Handle()->URL)));
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

TXmlTransform::TXmlTransform(const TXmlDocument& stylesheet)
    : TXmlTransform(stylesheet, TXmlFileAccess::FolderOf(FileOf(stylesheet))) {}

TXmlTransform::TXmlTransform(const TXmlDocument& stylesheet, TXmlFileAccess access)
    : m_access(std::move(access)) {
    TXmlLibrary::Initialise();
    if (stylesheet.IsEmpty())
        throw EPalvaneError(
            QStringLiteral("The stylesheet could not be loaded: %1").arg(stylesheet.ErrorText()),
            ErrorClass);
    TXmlErrorScope errors;
    const TXmlFileAccess::TUse use(m_access); // xsl:import and xsl:include read now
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

// Templates call each other at most this deep.
constexpr int TemplateDepthLimit = 3000;

// What the instruction hook needs to know about one run.
struct TWatch {
    TXmlRunControl* control;
    QDeadlineTimer deadline;
    qint64 allocated = 0; // bytes the libraries hold for the run
    unsigned calls = 0;
};

// libxslt's debugger hook runs before every instruction of a context whose debug status
// is set; it is how a run is stopped from inside, on its own thread.
void WatchInstruction(xmlNodePtr, xmlNodePtr, xsltTemplatePtr, xsltTransformContextPtr ctxt) {
    auto* watch = static_cast<TWatch*>(ctxt->_private);
    if (watch == nullptr || ctxt->state == XSLT_STATE_STOPPED)
        return;
    TXmlRunControl* control = watch->control;
    using TStop = TXmlRunControl::TStop;
    TStop stop = TStop::None;
    if (control->OutputLimit() > 0 && watch->allocated > control->OutputLimit())
        stop = TStop::OutputLimit;
    else if ((++watch->calls & 255) == 0 && control->IsCancelled())
        stop = TStop::Cancelled;
    else if ((watch->calls & 255) == 0 && watch->deadline.hasExpired())
        stop = TStop::TimeLimit;
    if (stop != TStop::None) {
        control->SetStopped(stop);
        ctxt->state = XSLT_STATE_STOPPED;
    }
}

struct TDebuggerCallbacks {
    xsltHandleDebuggerCallback handler;
    xsltAddCallCallback add;
    xsltDropCallCallback drop;
};

void InstallWatch() {
    static std::once_flag once;
    std::call_once(once, [] {
        static TDebuggerCallbacks callbacks{&WatchInstruction, nullptr, nullptr};
        xsltSetDebuggerCallbacks(3, &callbacks);
    });
}

// Counts what the libraries allocate on this thread while it lives.
class TAllocationCount {
public:
    explicit TAllocationCount(qint64* counter)
        : m_previous(TXmlLibrary::CountAllocations(counter)) {}
    ~TAllocationCount() { TXmlLibrary::CountAllocations(m_previous); }
    TAllocationCount(const TAllocationCount&) = delete;
    TAllocationCount& operator=(const TAllocationCount&) = delete;

private:
    qint64* m_previous;
};

void ThrowIfStopped(const TXmlRunControl* control) {
    if (control != nullptr && control->Stopped() != TXmlRunControl::TStop::None)
        throw EPalvaneError(control->StopMessage(), ErrorClass);
}

TResultDocument Run(xsltStylesheetPtr style, const TXmlDocument& data,
                    const TXmlFileAccess& access, TXmlRunControl* control,
                    TXmlErrorScope& errors) {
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
    context->maxTemplateDepth = TemplateDepthLimit;

    TWatch watch{control, QDeadlineTimer(QDeadlineTimer::Forever)};
    std::optional<TAllocationCount> count;
    if (control != nullptr) {
        control->SetStopped(TXmlRunControl::TStop::None);
        InstallWatch();
        if (control->TimeLimitMs() > 0)
            watch.deadline.setRemainingTime(control->TimeLimitMs());
        context->_private = &watch;
        context->debugStatus = XSLT_DEBUG_RUN;
        count.emplace(&watch.allocated);
    }
    const TXmlFileAccess::TUse use(access); // document() reads now

    TResultDocument result(
        xsltApplyStylesheetUser(style, data.Handle(), nullptr, nullptr, nullptr, context.get()),
        xmlFreeDoc);
    count.reset();
    ThrowIfStopped(control);
    if (result == nullptr || context->state != XSLT_STATE_OK || errors.OutOfMemory())
        throw EPalvaneError(Reason(errors, QStringLiteral("The transformation failed")),
                            ErrorClass);
    return result;
}

// The serialiser's sink. Its failure travels back through C code as -1; the error
// itself waits here until the serialiser has returned.
// The output limit holds here too: a small tree can still serialise to a lot of text.
struct TSink {
    TSafeFileWriter* writer; // null: the bytes gather in memory
    TXmlRunControl* control;
    QByteArray bytes;
    qint64 written = 0;
    std::exception_ptr error;
};

int WriteToSink(void* context, const char* bytes, int size) {
    auto* sink = static_cast<TSink*>(context);
    if (sink->error)
        return -1;
    sink->written += size;
    if (sink->control != nullptr && sink->control->OutputLimit() > 0 &&
        sink->written > sink->control->OutputLimit()) {
        sink->control->SetStopped(TXmlRunControl::TStop::OutputLimit);
        return -1;
    }
    try {
        if (sink->writer != nullptr)
            sink->writer->Write(bytes, size);
        else
            sink->bytes.append(bytes, size);
        return size;
    } catch (...) {
        sink->error = std::current_exception();
        return -1;
    }
}

// Serialises the result through the sink with the encoder (null: UTF-8); throws what
// went wrong.
void Save(xmlDocPtr result, xsltStylesheetPtr style, xmlCharEncodingHandlerPtr encoder,
          TSink& sink, const TXmlErrorScope& errors) {
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(&WriteToSink, nullptr, &sink, encoder);
    if (buffer == nullptr)
        throw EPalvaneError(QStringLiteral("Out of memory writing the output"), ErrorClass);
    const int written = xsltSaveResultTo(buffer, result, style);
    const bool closed = xmlOutputBufferClose(buffer) >= 0; // flushes what is left
    if (sink.error)
        std::rethrow_exception(sink.error);
    ThrowIfStopped(sink.control);
    if (written < 0 || !closed)
        throw EPalvaneError(Reason(errors, QStringLiteral("The output could not be written")),
                            ErrorClass);
}

} // namespace

QString TXmlTransform::Apply(const TXmlDocument& data, TXmlRunControl* control) const {
    TXmlErrorScope errors;
    const TResultDocument result = Run(m_style.get(), data, m_access, control, errors);
    // No encoder: the serialiser writes UTF-8 whatever xsl:output declares, so the text
    // decodes in one step.
    TSink sink{nullptr, control, {}, 0, nullptr};
    Save(result.get(), m_style.get(), nullptr, sink, errors);
    return QString::fromUtf8(sink.bytes);
}

void TXmlTransform::ApplyToFile(const TXmlDocument& data, const QString& fileName,
                                TXmlRunControl* control) const {
    TXmlErrorScope errors;
    const TResultDocument result = Run(m_style.get(), data, m_access, control, errors);
    TSafeFileWriter file(fileName);
    TSink sink{&file, control, {}, 0, nullptr};
    // The serialiser writes straight to the file, encoding as it goes.
    xmlCharEncodingHandlerPtr encoder =
        m_style->encoding != nullptr
            ? xmlFindCharEncodingHandler(reinterpret_cast<const char*>(m_style->encoding))
            : nullptr;
    Save(result.get(), m_style.get(), encoder, sink, errors);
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
