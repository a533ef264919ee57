#include "platform/ServerAddress.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

const QString Scheme = QStringLiteral("postgresql");

} // namespace

QString TServerAddress::SslMode() const {
    return tls == TTls::VerifyFull ? QStringLiteral("verify-full") : QStringLiteral("require");
}

QString TServerAddress::Text() const {
    QUrl url;
    url.setScheme(Scheme);
    url.setUserName(user);
    url.setHost(host);
    url.setPort(port);
    url.setPath(QLatin1Char('/') + database);
    QUrlQuery query;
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
    if (!url.isValid() || !url.password().isEmpty() || url.host().isEmpty() ||
        url.userName().isEmpty())
        return std::nullopt;
    TServerAddress address;
    address.host = url.host();
    address.port = url.port(5432);
    address.user = url.userName();
    address.database = url.path().mid(1);
    if (address.port <= 0 || address.port > 65535 || address.database.isEmpty() ||
        address.database.contains(QLatin1Char('/')))
        return std::nullopt;
    const QUrlQuery query(url);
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
