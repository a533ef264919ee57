#pragma once

#include <QString>
#include <QStringList>

#include <cstdarg>

struct _xmlError;

// While one of these lives, libxml2 and libxslt report their errors on this thread to it
// instead of printing them on stderr; the previous handlers come back when it goes. Scopes
// nest, and each thread has its own.
class TXmlErrorScope {
public:
    TXmlErrorScope();
    ~TXmlErrorScope();
    TXmlErrorScope(const TXmlErrorScope&) = delete;
    TXmlErrorScope& operator=(const TXmlErrorScope&) = delete;

    // The collected messages, one per line.
    QString Text() const;
    bool IsEmpty() const { return m_messages.isEmpty(); }
    // True when a library ran out of memory: its result cannot be trusted.
    bool OutOfMemory() const { return m_outOfMemory; }

    void Add(const QString& message);

    // Handler for libxslt's per-transformation error context; the context is a scope.
    static void GenericHandler(void* context, const char* format, ...);

private:
    using GenericFunc = void (*)(void*, const char*, ...);
    using StructuredFunc = void (*)(void*, _xmlError*);

    static void XsltHandler(void* context, const char* format, ...);
    static void StructuredHandler(void* context, _xmlError* error);
    void AddFormatted(const char* format, va_list args);

    QStringList m_messages;
    bool m_outOfMemory = false;
    TXmlErrorScope* m_outer; // this thread's scope before this one
    QString m_pending; // generic messages arrive in pieces; a newline ends one
    StructuredFunc m_oldStructured;
    void* m_oldStructuredContext;
    GenericFunc m_oldGeneric;
    void* m_oldGenericContext;
};
