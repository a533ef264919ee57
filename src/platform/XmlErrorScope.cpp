#include "platform/XmlErrorScope.h"

#include <libxml/globals.h>
#include <libxml/xmlerror.h>
#include <libxslt/xsltutils.h>

#include <cstdio>

#include <mutex>

namespace {

// libxslt's generic error handler is one for the whole process; it passes each message
// on to the scope of the thread that reports it, so transformations on two threads never
// swap or lose their handlers.
thread_local TXmlErrorScope* t_scope = nullptr;

bool MentionsMemory(const QString& message) {
    return message.contains(QLatin1String("out of memory"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("memory allocation failed"), Qt::CaseInsensitive);
}

} // namespace

void TXmlErrorScope::StructuredHandler(void* context, xmlErrorPtr error) {
    if (error == nullptr)
        return;
    auto* scope = static_cast<TXmlErrorScope*>(context);
    if (error->code == XML_ERR_NO_MEMORY)
        scope->m_outOfMemory = true;
    if (error->message == nullptr)
        return;
    try { // nothing may be thrown back into the C library
        QString message = QString::fromUtf8(error->message).trimmed();
        if (error->file != nullptr && error->line > 0)
            message = QStringLiteral("%1 (%2, line %3)")
                          .arg(message, QString::fromUtf8(error->file))
                          .arg(error->line);
        scope->Add(message);
    } catch (...) {
        scope->m_outOfMemory = true;
    }
}

TXmlErrorScope::TXmlErrorScope()
    : m_outer(t_scope), m_oldStructured(xmlStructuredError),
      m_oldStructuredContext(xmlStructuredErrorContext), m_oldGeneric(xmlGenericError),
      m_oldGenericContext(xmlGenericErrorContext) {
    static std::once_flag once;
    std::call_once(once, [] { xsltSetGenericErrorFunc(nullptr, &TXmlErrorScope::XsltHandler); });
    t_scope = this;
    // libxml2 keeps these per thread.
    xmlSetStructuredErrorFunc(this, &TXmlErrorScope::StructuredHandler);
    xmlSetGenericErrorFunc(this, &TXmlErrorScope::GenericHandler);
}

TXmlErrorScope::~TXmlErrorScope() {
    xmlSetStructuredErrorFunc(m_oldStructuredContext, m_oldStructured);
    xmlSetGenericErrorFunc(m_oldGenericContext, m_oldGeneric);
    t_scope = m_outer;
}

QString TXmlErrorScope::Text() const {
    QStringList all = m_messages;
    if (!m_pending.trimmed().isEmpty())
        all << m_pending.trimmed();
    return all.join(QLatin1Char('\n'));
}

void TXmlErrorScope::Add(const QString& message) {
    if (message.isEmpty())
        return;
    m_messages << message;
    if (MentionsMemory(message))
        m_outOfMemory = true;
}

void TXmlErrorScope::AddFormatted(const char* format, va_list args) {
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    try { // nothing may be thrown back into the C library
        m_pending += QString::fromUtf8(buffer);
        qsizetype end;
        while ((end = m_pending.indexOf(QLatin1Char('\n'))) >= 0) {
            Add(m_pending.left(end).trimmed());
            m_pending.remove(0, end + 1);
        }
    } catch (...) {
        m_outOfMemory = true;
    }
}

void TXmlErrorScope::GenericHandler(void* context, const char* format, ...) {
    auto* scope = static_cast<TXmlErrorScope*>(context);
    if (scope == nullptr)
        return;
    va_list args;
    va_start(args, format);
    scope->AddFormatted(format, args);
    va_end(args);
}

void TXmlErrorScope::XsltHandler(void*, const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (t_scope != nullptr)
        t_scope->AddFormatted(format, args);
    else
        std::vfprintf(stderr, format, args); // as libxslt does without a handler
    va_end(args);
}
