// The signature of a gallery service's requests: OAuth 1.0 with HMAC-SHA1 (RFC 5849), the
// consumer's and the signed-in token's credentials, and the record kept of them without secrets.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class QVAuthorize {
 public:
  using Parameters = QList<QPair<QString, QString>>;

  QVAuthorize() = default;
  QVAuthorize(const QString& consumerKey, const QString& consumerSecret)
      : fConsumerKey(consumerKey), fConsumerSecret(consumerSecret) {}

  void setToken(const QString& token, const QString& tokenSecret) {
    fToken = token;
    fTokenSecret = tokenSecret;
  }
  QString consumerKey() const { return fConsumerKey; }
  QString token() const { return fToken; }
  // The token's secret, for the caller that keeps the sign-in in the credential store.
  QString tokenSecret() const { return fTokenSecret; }
  bool hasToken() const { return !fToken.isEmpty(); }

  // The "Authorization" header's value of a request: the url's query and the form parameters
  // (an "application/x-www-form-urlencoded" body; empty for any other body) are signed with the
  // oauth_* parameters, extra ones (oauth_callback, oauth_verifier) among them. nonce and
  // timestamp empty: made now.
  QByteArray header(const QByteArray& method, const QUrl& url, const Parameters& form = {},
                    const Parameters& extra = {}, const QString& nonce = {}, const QString& timestamp = {}) const;

  // RFC 5849's pieces, each as the RFC defines it.
  static QByteArray percentEncode(const QString& text);
  static QByteArray baseString(const QByteArray& method, const QUrl& url, const Parameters& parameters);
  static QByteArray signature(const QByteArray& baseString, const QString& consumerSecret, const QString& tokenSecret);

  // The record of the consumer key and token (never a secret) and back; createFromJson answers
  // false for a record of the wrong shape (then nothing is set).
  QJsonObject toJson() const;
  bool createFromJson(const QJsonObject& record);

 private:
  QString fConsumerKey;
  QString fConsumerSecret;
  QString fToken;
  QString fTokenSecret;
};
