// The gallery transport's addresses: only https bases, or http to this machine, and the
// service's node paths kept under the base's own host.
#include <gtest/gtest.h>

#include <QUrl>

#include "QVRemoteAddress.h"

namespace {

TEST(RemoteAddress, Bases) {
  const struct {
    const char* url;
    bool accepted;
  } cases[] = {
      {"https://gallery.example.org/api/v2", true},
      {"http://127.0.0.1:8123/", true},
      {"http://[::1]:8123/", true},
      {"http://localhost:9000", true},
      {"http://example.org", false},
      {"http://127.0.0.2", false},
      {"ftp://gallery.example.org", false},
      {"https://user:pw@gallery.example.org", false},
      {"https://gallery.example.org/?next=x", false},
      {"https://", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QVRemoteAddress::acceptableBase(QUrl(QString::fromLatin1(c.url))), c.accepted) << c.url;
}

TEST(RemoteAddress, NodesStayUnderTheBase) {
  const QUrl base(QStringLiteral("http://127.0.0.1:8123/api/"));
  // The base's trailing slash and the node's leading one become a single slash, and the base's own
  // path /api is kept.
  EXPECT_EQ(QVRemoteAddress::nodeUrl(base, "/node/Xk3!parents").toString(),
            "http://127.0.0.1:8123/api/node/Xk3!parents");
  // An empty URL is the refusal. "//evil.example/x" would name another host if resolved as a
  // relative reference, and "/a/../../x" would climb above /api.
  for (const char* node : {"node/Xk3", "//evil.example/x", "/a/../../x", "/a\\b", "/x?y=1", "/x#f",
                           "/http://evil.example", "/a\nb", ""})
    EXPECT_TRUE(QVRemoteAddress::nodeUrl(base, QString::fromLatin1(node)).isEmpty()) << node;
  // The base is checked here as well, so a good node does not help an unacceptable one.
  EXPECT_TRUE(QVRemoteAddress::nodeUrl(QUrl("http://example.org"), "/node/1").isEmpty());
}

}  // namespace
