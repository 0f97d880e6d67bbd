// The camera requests of local programs ("start", "fire", "stop", "status" as JSON bodies of
// the server's "camera" route): each body read and checked into what it asks, and the reply.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class BRCameraJsonRequests {
 public:
  enum class Action { kNone, kStart, kFire, kStop, kStatus };

  // What one request asks, or why it is refused.
  struct Request {
    Action action = Action::kNone;
    QString error;  // the reply's "message" when refused; empty when the request may run
    // "start" with a non-empty "config": the import settings it brings.
    bool hasConfig = false;
    bool hasDestination = false;
    QString destination;  // an existing folder this user may write into
    bool hasUsePreviousEdit = false;
    bool usePreviousEdit = false;
    QString namingTemplate;  // the file-name template of imported pictures; empty: the default naming
    int nextSequence = -1;   // the sequence counter a Serial part sets, -1 when none
  };

  // A body larger than this, or nested deeper, is refused before it is parsed.
  static constexpr qsizetype kMaxBodyBytes = 1 << 20;
  static constexpr int kMaxDepth = 64;
  // Texts of a request that reach the log are cut at this many characters.
  static constexpr int kMaxLoggedChars = 200;

  // Reads a request of that Content-Type and body; refusals are logged as the route logs them.
  static Request read(const QString& contentType, const QByteArray& body);
  // The reply body of a refusal: "success" false and the message.
  static QJsonObject refusal(const QString& message);
  // The reply's bytes, indented JSON.
  static QByteArray replyBytes(const QJsonObject& reply);
  // Text from a request as it may appear in the log: control characters as "\xNN", at most
  // kMaxLoggedChars characters.
  static QString escapedForLog(const QString& text);

 private:
  static bool nestedTooDeep(const QByteArray& body);
  static void readConfig(const QJsonObject& config, Request& request);
};
