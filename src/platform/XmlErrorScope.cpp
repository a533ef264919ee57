#include "platform/XmlErrorScope.h"

#include <libxml/globals.h>
#include <libxml/xmlerror.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>

namespace {

void StructuredHandler(void* context, xmlErrorPtr error) {
    if (error == nullptr || error->message == nullptr)
        return;
    QString message = QString::fromUtf8(error->message).trimmed();
    if (error->file != nullptr && error->line > 0)
        message = QStringLiteral("%1 (%2, line %3)")
                      .arg(message, QString::fromUtf8(error->file))
                      .arg(error->line);
    static_cast<TXmlErrorScope*>(context)->Add(message);
}

} // namespace

TXmlErrorScope::TXmlErrorScope()
    : m_oldStructured(xmlStructuredError), m_oldStructuredContext(xmlStructuredErrorContext),
      m_oldGeneric(xmlGenericError), m_oldGenericContext(xmlGenericErrorContext),
      m_oldXsltGeneric(xsltGenericError), m_oldXsltGenericContext(xsltGenericErrorContext) {
    xmlSetStructuredErrorFunc(this, StructuredHandler);
    xmlSetGenericErrorFunc(this, &TXmlErrorScope::GenericHandler);
    xsltSetGenericErrorFunc(this, &TXmlErrorScope::GenericHandler);
}

TXmlErrorScope::~TXmlErrorScope() {
    xmlSetStructuredErrorFunc(m_oldStructuredContext, m_oldStructured);
    xmlSetGenericErrorFunc(m_oldGenericContext, m_oldGeneric);
    xsltSetGenericErrorFunc(m_oldXsltGenericContext, m_oldXsltGeneric);
}

QString TXmlErrorScope::Text() const {
    QStringList all = m_messages;
    if (!m_pending.trimmed().isEmpty())
        all << m_pending.trimmed();
    return all.join(QLatin1Char('\n'));
}

void TXmlErrorScope::Add(const QString& message) {
    if (!message.isEmpty())
        m_messages << message;
}

void TXmlErrorScope::GenericHandler(void* context, const char* format, ...) {
    auto* scope = static_cast<TXmlErrorScope*>(context);
    if (scope == nullptr)
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    scope->m_pending += QString::fromUtf8(buffer);
    qsizetype end;
    while ((end = scope->m_pending.indexOf(QLatin1Char('\n'))) >= 0) {
        scope->Add(scope->m_pending.left(end).trimmed());
        scope->m_pending.remove(0, end + 1);
    }
}
