#pragma once

#include "platform/ServerAddress.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// The keywords libpq connects to a server address with, made in one place for every
// connection the program opens. Each part of the address goes in its own keyword, so
// nothing in one can add another, and the database name is not expanded as a connection
// string. With "require" over the network the certificate is not checked, so the server
// must also prove that it knows the password (SCRAM with channel binding) before the
// login counts: a stranger in between learns nothing and cannot pose as the server. A
// Unix socket stays on this machine and has no TLS, so it is left out there.
class TPostgresKeywords {
public:
    // An empty password leaves it to libpq's password file (~/.pgpass).
    TPostgresKeywords(const TServerAddress& address, const QString& password);
    TPostgresKeywords(const TPostgresKeywords&) = delete;
    TPostgresKeywords& operator=(const TPostgresKeywords&) = delete;

    // One more keyword (or a new value for one already there).
    void Set(const char* name, const QByteArray& value);
    // The value of a keyword; empty when it is not set.
    QByteArray Value(const char* name) const;
    bool Has(const char* name) const;

    // The arrays PQconnectdbParams and PQconnectStartParams take, each ended by a null
    // pointer; valid until this object is changed or gone.
    const char* const* Names() const { return m_names.data(); }
    const char* const* Values() const { return m_values.data(); }

private:
    void Rebuild();

    std::vector<std::pair<QByteArray, QByteArray>> m_keywords;
    std::vector<const char*> m_names;
    std::vector<const char*> m_values;
};
