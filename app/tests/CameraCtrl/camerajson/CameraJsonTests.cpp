// The camera requests of local programs read and checked: a table of bodies and what each
// asks or why it is refused, the limits on size and nesting, the naming parts that would
// leave the folder, destinations, and what reaches the log.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "BRCameraJsonRequests.h"
#include "ZelkTestSupport.h"

using Action = BRCameraJsonRequests::Action;

namespace {

// Each test hands a content type and a raw body to the static BRCameraJsonRequests::read and
// compares the Request it returns, so no camera and no connection are needed. A refusal shows in
// the error text, while the action may still be set, so the two are checked apart. The first test
// walks a table and then uses a real temporary folder for destinations, the second builds bodies
// beyond the limits, and the third reads back what read wrote to the log. The last test also
// covers the helpers that shorten log text and build the refusal reply.
TEST(CameraJson, OneTableOfRequests) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString dest = folder.path();
  // One request and its expected outcome. The last two members default to what a request without
  // naming parts yields, so most rows leave them out.
  struct Case {
    const char* name;
    QString contentType;
    QByteArray body;
    Action action;
    // Empty means the request is accepted; otherwise this is the exact text expected in the reply.
    QString error;
    QString nameTemplate = {};
    // -1 stands for no sequence number given. The "serial digits" row sends -1 itself and expects
    // the same result.
    int next = -1;
  };
  const QString json = QStringLiteral("application/json");
  const std::vector<Case> cases = {
      {"status", json, R"({"action":"status"})", Action::kStatus, {}},
      {"fire", json, R"({"action":"fire"})", Action::kFire, {}},
      {"stop", json, R"({"action":"stop"})", Action::kStop, {}},
      {"start bare", json, R"({"action":"start"})", Action::kStart, {}},
      {"upper case", json, R"({"action":"START"})", Action::kNone, QStringLiteral("Unknown action")},
      {"array body", json, R"([1,2])", Action::kNone, QStringLiteral("Unknown action")},
      {"charset", QStringLiteral("application/json; charset=utf-8"), R"({"action":"status"})", Action::kNone,
       QStringLiteral("Content type not understood")},
      {"no type", QString(), R"({"action":"status"})", Action::kNone, QStringLiteral("Content type not understood")},
      {"no body", json, QByteArray(), Action::kNone, QStringLiteral("Unknown error")},
      {"broken", json, R"({"action":)", Action::kNone, QStringLiteral("Json request could not be parsed")},
      {"naming", json,
       R"({"action":"start","config":{"naming":[{"type":"CurrentName"},{"type":"Text","value":" - "},)"
       R"({"type":"Serial","value":"abc","next":41}]}})",
       Action::kStart, {}, QStringLiteral("{filename}-{seq_nnn}"), 41},
      {"serial digits", json,
       R"({"action":"start","config":{"naming":[{"type":"Serial","value":"x"},{"type":"Serial","value":12},)"
       R"({"type":"Serial","value":"123456","next":-1}]}})",
       Action::kStart, {}, QStringLiteral("{seq_n}{seq_nnnnn}{seq_nnnnn}"), -1},
      {"unknown part", json, R"({"action":"start","config":{"naming":[{"type":"Date"}]}})", Action::kStart,
       QStringLiteral("Unknown naming type")},
      {"slash", json, R"({"action":"start","config":{"naming":[{"type":"Text","value":"../x"}]}})", Action::kStart,
       QStringLiteral("Unknown naming type")},
      {"backslash", json, R"({"action":"start","config":{"naming":[{"type":"Text","value":"a\\b"}]}})",
       Action::kStart, QStringLiteral("Unknown naming type")},
      {"control", json, R"({"action":"start","config":{"naming":[{"type":"Text","value":"a\u0001b"}]}})",
       Action::kStart, QStringLiteral("Unknown naming type")},
      {"nul", json, R"({"action":"start","config":{"naming":[{"type":"Text","value":"a\u0000b"}]}})",
       Action::kStart, QStringLiteral("Unknown naming type")},
      {"missing folder", json, R"({"action":"start","config":{"destination":"/no/such/folder"}})", Action::kStart,
       QStringLiteral("Destination does not exist")},
      {"relative folder", json, R"({"action":"start","config":{"destination":"."}})", Action::kStart,
       QStringLiteral("Destination does not exist")},
  };
  for (const Case& c : cases) {
    const BRCameraJsonRequests::Request r = BRCameraJsonRequests::read(c.contentType, c.body);
    EXPECT_EQ(r.action, c.action) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    // A refused request makes no promise about its template or sequence number, so they are
    // compared only for accepted rows.
    if (c.error.isEmpty()) {
      EXPECT_EQ(r.namingTemplate, c.nameTemplate) << c.name;
      EXPECT_EQ(r.nextSequence, c.next) << c.name;
    }
  }

  // A folder this user may write into is taken, with the other settings.
  const QByteArray body = QByteArray(R"({"action":"start","config":{"destination":")") + dest.toUtf8() +
                          R"(","usePreviousEdit":true}})";
  // The same body is read again once the folder is write-protected, so only the permission differs
  // between the two outcomes.
  const BRCameraJsonRequests::Request r = BRCameraJsonRequests::read(json, body);
  EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
  EXPECT_TRUE(r.hasConfig);
  EXPECT_TRUE(r.hasDestination);
  // The destination comes back in cleaned form, so the expected path goes through cleanPath too.
  EXPECT_EQ(r.destination, QDir::cleanPath(dest));
  // The has flag tells a setting that was sent as false from one that was not sent.
  EXPECT_TRUE(r.hasUsePreviousEdit && r.usePreviousEdit);
  // A file is no destination.
  QFile file(dest + QStringLiteral("/photo.jpg"));
  // Opening for writing creates the file. The path then exists, so the refusal below must come
  // from its not being a folder.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(BRCameraJsonRequests::read(json, QByteArray(R"({"action":"start","config":{"destination":")") +
                                                 file.fileName().toUtf8() + R"("}})")
                .error,
            QStringLiteral("Destination does not exist"));
  // Nor a folder this user may not write into.
  ASSERT_TRUE(QFile::setPermissions(dest, QFile::ReadOwner | QFile::ExeOwner));
  if (!QFileInfo(dest).isWritable()) {  // root may write anyway
    EXPECT_EQ(BRCameraJsonRequests::read(json, body).error, QStringLiteral("Destination does not exist"));
  }
  // Write permission on the folder is needed to remove photo.jpg from it, so without this line
  // QTemporaryDir could not clean up.
  QFile::setPermissions(dest, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The large body is well-formed with a known action, so nothing but its size can refuse it. The
// deep one is a balanced array, which would read as "Unknown action" like the array row above if
// it got through the nesting check.
TEST(CameraJson, BodiesTooLargeOrTooDeepAreRefusedBeforeParsing) {
  const QString json = QStringLiteral("application/json");
  QByteArray large = R"({"action":"status","pad":")";
  // The padding alone uses up the whole limit; the 26 bytes before it and the 2 after it put the
  // body 28 bytes over.
  large += QByteArray(BRCameraJsonRequests::kMaxBodyBytes, 'x');
  large += R"("})";
  QByteArray deep = QByteArray(1000, '[') + QByteArray(1000, ']');
  // These 1000 brackets are never closed, so a depth count that ignored quotes would refuse the
  // body.
  QByteArray deepInString = R"({"action":"status","text":")" + QByteArray(1000, '[') + R"("})";
  EXPECT_EQ(BRCameraJsonRequests::read(json, large).error, QStringLiteral("Json request could not be parsed"));
  EXPECT_EQ(BRCameraJsonRequests::read(json, deep).error, QStringLiteral("Json request could not be parsed"));
  // Brackets inside a string are text, not nesting.
  EXPECT_EQ(BRCameraJsonRequests::read(json, deepInString).action, Action::kStatus);
}

TEST(CameraJson, LoggedActionsAreEscapedAndCut) {
  zelktest::LogCapture log;
  const QByteArray body = R"({"action":"fi\nre\u001b[31m)" + QByteArray(300, 'a') + R"("})";
  EXPECT_EQ(BRCameraJsonRequests::read(QStringLiteral("application/json"), body).error, QStringLiteral("Unknown action"));
  const std::string all = log.All();
  // The doubled backslashes expect the visible text \x0a and \x1b in the log, in place of the
  // control characters.
  EXPECT_NE(all.find("unknown action: \"fi\\x0are\\x1b[31maaa"), std::string::npos) << all;
  EXPECT_EQ(all.find('\x1b'), std::string::npos);
  // Ten decoded characters come before the 300 letters, so a cut at 200 leaves fewer than 200 of
  // them in a row, whether escapes are counted before or after expansion.
  EXPECT_EQ(all.find(std::string(200, 'a')), std::string::npos);  // cut at 200 characters
  // Plain letters need no escaping, so 250 of them show the bare limit, with no mark added for the
  // cut.
  EXPECT_EQ(BRCameraJsonRequests::escapedForLog(QString(250, QLatin1Char('b'))).size(), 200);

  const QJsonObject refused = BRCameraJsonRequests::refusal(QStringLiteral("Unknown action"));
  // The reply is parsed back from its bytes, which checks what a client would receive and not just
  // the object in memory.
  const QJsonDocument reply = QJsonDocument::fromJson(BRCameraJsonRequests::replyBytes(refused));
  ASSERT_TRUE(reply.isObject());
  // The default of true makes a missing or non-boolean success field fail the test as well.
  EXPECT_FALSE(reply.object().value(QStringLiteral("success")).toBool(true));
  EXPECT_EQ(reply.object().value(QStringLiteral("message")).toString(), QStringLiteral("Unknown action"));
}

}  // namespace
