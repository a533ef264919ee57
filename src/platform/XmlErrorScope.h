#pragma once

#include <QString>
#include <QStringList>

struct _xmlError;

// While one of these lives, libxml2 and libxslt report their errors to it instead of
// printing them on stderr; the previous handlers come back when it goes. Scopes nest.
class TXmlErrorScope {
public:
    TXmlErrorScope();
    ~TXmlErrorScope();
    TXmlErrorScope(const TXmlErrorScope&) = delete;
    TXmlErrorScope& operator=(const TXmlErrorScope&) = delete;

    // The collected messages, one per line.
    QString Text() const;
    bool IsEmpty() const { return m_messages.isEmpty(); }

    void Add(const QString& message);

    // Handler for libxslt's per-transformation error context; the context is a scope.
    static void GenericHandler(void* context, const char* format, ...);

private:
    using GenericFunc = void (*)(void*, const char*, ...);
    using StructuredFunc = void (*)(void*, _xmlError*);

    QStringList m_messages;
    QString m_pending; // generic messages arrive in pieces; a newline ends one
    StructuredFunc m_oldStructured;
    void* m_oldStructuredContext;
    GenericFunc m_oldGeneric;
    void* m_oldGenericContext;
    GenericFunc m_oldXsltGeneric;
    void* m_oldXsltGenericContext;
};
