#include "platform/ServerAddress.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

const QString Scheme = QStringLiteral("postgresql");
const QString HostItem = QStringLiteral("host");

} // namespace

QString TServerAddress::SslMode() const {
    return tls == TTls::VerifyFull ? QStringLiteral("verify-full") : QStringLiteral("require");
}

bool TServerAddress::IsSocket() const { return host.startsWith(QLatin1Char('/')); }

QString TServerAddress::Text() const {
    QUrl url;
    url.setScheme(Scheme);
    url.setUserName(user);
    // A socket's folder cannot be a URL host, so the host part stays empty and the folder goes in
    // the query, fully percent-encoded: /run/postgresql becomes host=%2Frun%2Fpostgresql.
    url.setHost(IsSocket() ? QString() : host);
    url.setPort(port);
    url.setPath(QLatin1Char('/') + database);
    QUrlQuery query;
    if (IsSocket())
        query.addQueryItem(HostItem, QString::fromUtf8(QUrl::toPercentEncoding(host)));
    query.addQueryItem(QStringLiteral("sslmode"), SslMode());
    if (tls == TTls::VerifyFull)
        query.addQueryItem(QStringLiteral("sslrootcert"),
                           QString::fromUtf8(QUrl::toPercentEncoding(caFile)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

bool TServerAddress::IsServerText(const QString& text) {
    return text.startsWith(Scheme + QStringLiteral("://"), Qt::CaseInsensitive);
}

std::optional<TServerAddress> TServerAddress::FromText(const QString& text) {
    if (!IsServerText(text))
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    // A password, a missing user name or a text that QUrl's strict mode rejects gives nothing.
    if (!url.isValid() || !url.password().isEmpty() || url.userName().isEmpty())
        return std::nullopt;
    const QUrlQuery query(url);
    TServerAddress address;
    address.host = url.host();
    if (address.host.isEmpty()) {
        // Only a socket's folder may stand in the query; a name belongs in its place.
        address.host = query.queryItemValue(HostItem, QUrl::FullyDecoded);
        if (!address.IsSocket())
            return std::nullopt;
    } else if (query.hasQueryItem(HostItem)) {
        return std::nullopt;
    }
    address.port = url.port(5432);
    address.user = url.userName();
    // The path "/club" gives "club". "/" gives an empty name and "/a/b" a name with a slash, and
    // both are refused.
    address.database = url.path().mid(1);
    if (address.port <= 0 || address.port > 65535 || address.database.isEmpty() ||
        address.database.contains(QLatin1Char('/')))
        return std::nullopt;
    // A missing sslmode gives an empty value, which matches neither mode; the comparison is
    // case-sensitive.
    const QString mode = query.queryItemValue(QStringLiteral("sslmode"));
    if (mode == QStringLiteral("require")) {
        address.tls = TTls::Require;
    } else if (mode == QStringLiteral("verify-full")) {
        address.tls = TTls::VerifyFull;
        address.caFile = query.queryItemValue(QStringLiteral("sslrootcert"), QUrl::FullyDecoded);
        if (address.caFile.isEmpty())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return address;
}

QString TServerAddress::DisplayName() const {
    return QStringLiteral("%1 on %2:%3").arg(database, host).arg(port);
}
