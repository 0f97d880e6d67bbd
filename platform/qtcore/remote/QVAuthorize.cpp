// OAuth 1.0 signatures: the normalised parameters, the base string and the HMAC-SHA1 header.
#include "QVAuthorize.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <algorithm>

QByteArray QVAuthorize::percentEncode(const QString& text) { return QUrl::toPercentEncoding(text, "-._~"); }

QByteArray QVAuthorize::baseString(const QByteArray& method, const QUrl& url, const Parameters& parameters) {
  // The base URI: scheme and host in lower case, the port only when not the scheme's own, no
  // query or fragment.
  QUrl base = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
  base.setScheme(url.scheme().toLower());
  base.setHost(url.host().toLower());
  if ((base.scheme() == QLatin1String("http") && base.port() == 80) ||
      (base.scheme() == QLatin1String("https") && base.port() == 443))
    base.setPort(-1);
  if (base.path().isEmpty()) base.setPath(QStringLiteral("/"));

  QList<QPair<QByteArray, QByteArray>> encoded;
  const QUrlQuery query(url);
  for (const auto& item : query.queryItems(QUrl::FullyDecoded))
    encoded.append({percentEncode(item.first), percentEncode(item.second)});
  for (const auto& item : parameters) encoded.append({percentEncode(item.first), percentEncode(item.second)});
  std::sort(encoded.begin(), encoded.end());
  QByteArray normalised;
  for (const auto& item : encoded) {
    if (!normalised.isEmpty()) normalised += '&';
    normalised += item.first + '=' + item.second;
  }
  return method.toUpper() + '&' + percentEncode(base.toString(QUrl::FullyEncoded)) + '&' +
         percentEncode(QString::fromLatin1(normalised));
}

QByteArray QVAuthorize::signature(const QByteArray& baseString, const QString& consumerSecret,
                                  const QString& tokenSecret) {
  const QByteArray key = percentEncode(consumerSecret) + '&' + percentEncode(tokenSecret);
  return QMessageAuthenticationCode::hash(baseString, key, QCryptographicHash::Sha1).toBase64();
}

QByteArray QVAuthorize::header(const QByteArray& method, const QUrl& url, const Parameters& form,
                               const Parameters& extra, const QString& nonce, const QString& timestamp) const {
  Parameters oauth = {
      {QStringLiteral("oauth_consumer_key"), fConsumerKey},
      {QStringLiteral("oauth_nonce"),
       nonce.isEmpty() ? QString::number(QRandomGenerator::system()->generate64(), 36) : nonce},
      {QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1")},
      {QStringLiteral("oauth_timestamp"),
       timestamp.isEmpty() ? QString::number(QDateTime::currentSecsSinceEpoch()) : timestamp},
      {QStringLiteral("oauth_version"), QStringLiteral("1.0")},
  };
  if (!fToken.isEmpty()) oauth.append({QStringLiteral("oauth_token"), fToken});
  oauth += extra;
  const QByteArray signed_ = signature(baseString(method, url, oauth + form), fConsumerSecret, fTokenSecret);
  oauth.append({QStringLiteral("oauth_signature"), QString::fromLatin1(signed_)});
  QByteArray value = "OAuth ";
  for (int i = 0; i < oauth.size(); ++i) {
    if (i) value += ", ";
    value += percentEncode(oauth.at(i).first) + "=\"" + percentEncode(oauth.at(i).second) + '"';
  }
  return value;
}

QJsonObject QVAuthorize::toJson() const {
  return QJsonObject{{QStringLiteral("consumerKey"), fConsumerKey}, {QStringLiteral("token"), fToken}};
}

bool QVAuthorize::createFromJson(const QJsonObject& record) {
  const QJsonValue key = record.value(QLatin1String("consumerKey"));
  const QJsonValue token = record.value(QLatin1String("token"));
  if (!key.isString() || !(token.isString() || token.isUndefined())) return false;
  if (key.toString().size() > 1024 || token.toString().size() > 1024) return false;
  fConsumerKey = key.toString();
  fToken = token.toString();
  return true;
}
