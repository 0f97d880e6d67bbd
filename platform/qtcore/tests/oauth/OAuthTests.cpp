// Request signatures of the gallery transport: RFC 5849's worked examples (the base string of
// section 3.4.1.1 and the signed request of section 1.2), encoding of reserved and non-ASCII
// text, and the record that never carries a secret.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QUrl>

#include "QVAuthorize.h"

namespace {

TEST(OAuth, BaseStringOfTheRfcExample) {
  // Section 3.4.1.1: the query, the form body and the oauth_* parameters, sorted and encoded twice.
  const QUrl url(QStringLiteral("http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b"));
  const QVAuthorize::Parameters parameters = {
      {"oauth_consumer_key", "9djdj82h48djs9d2"}, {"oauth_token", "kkk9d7dh3k39sjv7"},
      {"oauth_signature_method", "HMAC-SHA1"},    {"oauth_timestamp", "137131201"},
      {"oauth_nonce", "7d8f3e4a"},                {"c2", ""},
      {"a3", "2 q"},
  };
  EXPECT_EQ(QVAuthorize::baseString("post", url, parameters),
            "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26"
            "c%2540%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26"
            "oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkk9d7dh3k39sjv7");
}

TEST(OAuth, SignedRequestOfTheRfcExample) {
  // Section 1.2's request for the photo, without a version parameter.
  const QUrl url(QStringLiteral("http://photos.example.net/photos?file=vacation.jpg&size=original"));
  const QByteArray base = QVAuthorize::baseString("GET", url,
                                                  {{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                                                   {"oauth_token", "nnch734d00sl2jdk"},
                                                   {"oauth_signature_method", "HMAC-SHA1"},
                                                   {"oauth_timestamp", "137131202"},
                                                   {"oauth_nonce", "chapoH"}});
  EXPECT_EQ(QVAuthorize::signature(base, "kd94hf93k423kf44", "pfkkdhi9sl3r4s00"), "MdpQcU8iPSUjWoN/UDMsK2sui9I=");

  // The header carries every oauth_* parameter, the signature last; the default port is left out.
  QVAuthorize authorize("dpf43f3p2l4k3l03", "kd94hf93k423kf44");
  authorize.setToken("nnch734d00sl2jdk", "pfkkdhi9sl3r4s00");
  const QByteArray header = authorize.header(
      "GET", QUrl(QStringLiteral("http://photos.example.net:80/photos?file=vacation.jpg&size=original")), {}, {},
      "chapoH", "137131202");
  EXPECT_TRUE(header.startsWith("OAuth oauth_consumer_key=\"dpf43f3p2l4k3l03\", oauth_nonce=\"chapoH\""));
  EXPECT_TRUE(header.contains("oauth_version=\"1.0\""));
  EXPECT_TRUE(header.contains("oauth_token=\"nnch734d00sl2jdk\""));
  EXPECT_TRUE(header.endsWith("oauth_signature=\"1IAE9RzK%2BDqSqVTdQ%2F0zWANXVzs%3D\"")) << header.constData();
  EXPECT_FALSE(header.contains("kd94hf93k423kf44"));
  EXPECT_FALSE(header.contains("pfkkdhi9sl3r4s00"));
  // Two headers made now differ in their nonce.
  const QUrl upload(QStringLiteral("http://127.0.0.1:8080/upload/album"));
  EXPECT_NE(authorize.header("POST", upload), authorize.header("POST", upload));
}

TEST(OAuth, Encoding) {
  const struct {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"abcABC123", "abcABC123"}, {"-._~", "-._~"},  {"%", "%25"},
      {"+", "%2B"},               {"&=*", "%26%3D%2A"}, {" ", "%20"},
      {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
  };
  for (const auto& c : cases) EXPECT_EQ(QVAuthorize::percentEncode(QString::fromUtf8(c.text)), c.encoded) << c.text;
}

TEST(OAuth, TheRecordHoldsNoSecret) {
  QVAuthorize authorize("consumer-key", "consumer-secret");
  authorize.setToken("token", "token-secret");
  const QByteArray json = QJsonDocument(authorize.toJson()).toJson();
  EXPECT_TRUE(json.contains("consumer-key"));
  EXPECT_TRUE(json.contains("\"token\""));
  EXPECT_FALSE(json.contains("secret"));

  QVAuthorize back;
  EXPECT_TRUE(back.createFromJson(authorize.toJson()));
  EXPECT_EQ(back.consumerKey(), "consumer-key");
  EXPECT_EQ(back.token(), "token");
  for (const char* bad : {R"({"consumerKey": 5})", R"({"token": "t"})", R"({"consumerKey": "k", "token": []})"}) {
    QVAuthorize untouched;
    EXPECT_FALSE(untouched.createFromJson(QJsonDocument::fromJson(bad).object())) << bad;
    EXPECT_TRUE(untouched.consumerKey().isEmpty());
  }
}

}  // namespace
