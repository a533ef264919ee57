/*
 * Collects the libpq connection keywords for one server address as ordered name-value pairs. It
 * keeps two parallel pointer arrays, each ended by a null, in step with them and rebuilds them
 * after each Set.
 */
#include "platform/PostgresKeywords.h"

TPostgresKeywords::TPostgresKeywords(const TServerAddress& address, const QString& password) {
    Set("host", address.host.toUtf8());
    Set("port", QByteArray::number(address.port));
    Set("dbname", address.database.toUtf8());
    Set("user", address.user.toUtf8());
    Set("sslmode", address.SslMode().toUtf8());
    Set("client_encoding", "UTF8");
    Set("application_name", "Palvane");
    if (address.tls == TServerAddress::TTls::VerifyFull)
        Set("sslrootcert", address.caFile.toUtf8());
    else if (!address.IsSocket())
        Set("channel_binding", "require");
    if (!password.isEmpty())
        Set("password", password.toUtf8());
}

void TPostgresKeywords::Set(const char* name, const QByteArray& value) {
    // A name already set keeps its place and only takes the new value, so no keyword appears twice
    // in the arrays.
    for (auto& [key, existing] : m_keywords)
        if (key == name) {
            existing = value;
            Rebuild();
            return;
        }
    m_keywords.emplace_back(QByteArray(name), value);
    Rebuild();
}

QByteArray TPostgresKeywords::Value(const char* name) const {
    for (const auto& [key, value] : m_keywords)
        if (key == name)
            return value;
    return {};
}

bool TPostgresKeywords::Has(const char* name) const {
    for (const auto& keyword : m_keywords)
        if (keyword.first == name)
            return true;
    return false;
}

// Runs after every change. The pointers point into the QByteArrays held in m_keywords, and adding
// a pair can move those, so old arrays are never reused.
void TPostgresKeywords::Rebuild() {
    m_names.clear();
    m_values.clear();
    for (const auto& [key, value] : m_keywords) {
        m_names.push_back(key.constData());
        m_values.push_back(value.constData());
    }
    m_names.push_back(nullptr);
    m_values.push_back(nullptr);
}
