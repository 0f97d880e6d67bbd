// The gallery transport against the test gallery service on 127.0.0.1: sign-in by code, the
// account's galleries, folders and node paths, a new gallery, uploads from bytes and streamed
// from a file, every request signed; and what it refuses to send.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include "GalleryServerProcess.h"
#include "QVHttp.h"
#include "QVRemotePublish.h"

namespace {

// The tests drive one QVRemotePublish at a time against a gallery server process started from a
// script, then check the error codes it returns and, through the server's own log and stored
// uploads, what really arrived there. Signing in has a fixed order: setAuth gives the consumer
// pair, requestToken gets a first token, and accessToken trades it and the typed code for the
// account's. SignIn runs these steps for the tests that are not about them. The consumer string
// joins the same key and secret that the tests pass to QVAuthorize, so a signature made with
// another secret is refused.
const QString kConsumer = QStringLiteral("key42:secret42");
// The nesting matters to the node path test: Trams lies in Lisbon and Lisbon in Travel, so the way
// up from a1 is a1, f2, f1, root, four nodes. Loose has no folder.
const QByteArray kSeed = R"({"user": "Ana Lima",
  "folders": [{"id": "f1", "name": "Travel", "parent": ""}, {"id": "f2", "name": "Lisbon", "parent": "f1"}],
  "albums": [{"id": "a1", "name": "Trams", "folder": "f2", "privacy": "Public"},
             {"id": "a2", "name": "Loose", "folder": "", "privacy": "Private"}]})";

class RemotePublish : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
    // static. The application is left in place for the whole run, and the instance check keeps a
    // second one from being made.
    static int argc = 1;
    static char name[] = "qtcore_remotepublish_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  // A publisher signed in through the server's code page.
  static int SignIn(QVRemotePublish& publish, const QString& code) {
    publish.setAuth(QVAuthorize(QStringLiteral("key42"), QStringLiteral("secret42")));
    // A failed first step is returned as it is and the code is not tried, so a caller sees the
    // first error, or 0 once both steps have passed.
    if (const int err = publish.requestToken()) return err;
    return publish.accessToken(code);
  }
};

TEST_F(RemotePublish, SignsInListsCreatesAndUploads) {
  galleryserver::Process server(QStringLiteral(GALLERYSERVER_SCRIPT), kConsumer, kSeed);
  ASSERT_TRUE(server.ok());
  QVRemotePublish publish(server.base());
  ASSERT_TRUE(publish.isUsable());
  publish.setAuth(QVAuthorize(QStringLiteral("key42"), QStringLiteral("secret42")));
  ASSERT_EQ(publish.requestToken(), 0);
  // The page the user opens shows the code to type.
  QVHttp page;
  // Fetched with a plain QVHttp, as a browser would, so this request carries no signature and the
  // check at the end of the test has to skip its path.
  page.setUrl(publish.authorizeUrl());
  ASSERT_EQ(page.get(), 0);
  EXPECT_EQ(page.status(), 200);
  EXPECT_TRUE(page.readAllBytes().contains("246810"));
  ASSERT_EQ(publish.accessToken(QStringLiteral("246810")), 0);
  EXPECT_EQ(publish.accountName(), QStringLiteral("Ana Lima"));

  QList<QVRemoteAlbum> albums;
  ASSERT_EQ(publish.getAlbums(albums), 0);
  ASSERT_EQ(albums.size(), 2);
  // The order of the list is not relied on: the gallery is picked by its name.
  const QVRemoteAlbum trams = albums[0].name == QLatin1String("Trams") ? albums[0] : albums[1];
  EXPECT_EQ(trams.nodeID, QStringLiteral("a1"));
  EXPECT_EQ(trams.uris.value(QStringLiteral("Node")), QStringLiteral("/node/a1"));
  QJsonArray nodes;
  ASSERT_EQ(publish.getAlbumParents(trams, nodes), 0);
  ASSERT_EQ(nodes.size(), 4);  // the gallery, its two folders, the root
  EXPECT_EQ(nodes[1].toObject().value("Name").toString(), QStringLiteral("Lisbon"));
  EXPECT_TRUE(nodes[3].toObject().value("IsRoot").toBool());
  QList<QVRemoteContainer> folders;
  ASSERT_EQ(publish.getFolders(folders), 0);
  EXPECT_EQ(folders.size(), 2);

  QVRemoteAlbum fresh;
  fresh.name = QStringLiteral(" Night ");
  fresh.privacy = QStringLiteral("Private");
  fresh.hasParent = true;
  fresh.parent = folders[0];
  // createAlbum fills in the object it is given. nodeID is empty before the call, and afterwards
  // names the gallery that the uploads below go to.
  ASSERT_EQ(publish.createAlbum(fresh), 0);
  EXPECT_FALSE(fresh.nodeID.isEmpty());
  EXPECT_EQ(fresh.privacy, QStringLiteral("Private"));
  // The same name in the same folder is refused by the service.
  QVRemoteAlbum again = fresh;
  EXPECT_EQ(publish.createAlbum(again), QVRemotePublish::kBadAnswer);

  // Only the first four bytes are those of a JPEG and the rest is filler, 300,004 bytes in all.
  // They are compared byte for byte with what the server stored.
  const QByteArray jpeg = QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(300000, 'x');
  QVRemotePublish::UploadResult result;
  ASSERT_EQ(publish.uploadPhoto(jpeg, QStringLiteral("one.jpg"), QStringLiteral("image/jpeg"), fresh, result), 0);
  EXPECT_FALSE(result.imageKey.isEmpty());
  QTemporaryDir dir;
  QFile video(dir.filePath(QStringLiteral("clip.mp4")));
  ASSERT_TRUE(video.open(QIODevice::WriteOnly));
  // 3 * 1,048,576 + 17 = 3,145,745 bytes. The odd 17 keep the size off a round block, so a
  // streamed upload that dropped or padded its last piece would not compare equal.
  const QByteArray clip(3 * 1024 * 1024 + 17, 'v');
  video.write(clip);
  // Closing flushes the buffered end of the file. uploadFile is given only the name and would
  // otherwise find a shorter file.
  video.close();
  ASSERT_EQ(publish.uploadFile(video.fileName(), QStringLiteral("clip.mp4"), QStringLiteral("video/mp4"), fresh, result), 0);
  // The expected list is in the order of the names, not of the uploads: one.jpg was sent first.
  EXPECT_EQ(server.uploads(fresh.nodeID), (QStringList{"clip.mp4", "one.jpg"}));
  EXPECT_EQ(server.upload(fresh.nodeID, QStringLiteral("one.jpg")), jpeg);
  EXPECT_EQ(server.upload(fresh.nodeID, QStringLiteral("clip.mp4")), clip);

  // Every request but the page's carried a good signature.
  int checked = 0;
  for (const QJsonObject& request : server.requests()) {
    if (request.value("path").toString() == QLatin1String("/oauth/authorize")) continue;
    ++checked;
    EXPECT_EQ(request.value("signature").toString(), QStringLiteral("ok")) << request.value("path").toString().toStdString();
  }
  // Keeps the loop from passing on an empty log. Nine calls above need the service: two to sign
  // in, three listings, two attempts to create a gallery and two uploads.
  EXPECT_GE(checked, 9);
}

TEST_F(RemotePublish, RefusesWhatItMustNotSend) {
  galleryserver::Process server(QStringLiteral(GALLERYSERVER_SCRIPT), kConsumer, kSeed);
  ASSERT_TRUE(server.ok());
  {
    // A wrong code, and a consumer secret the service does not know: refused, nothing signed in.
    QVRemotePublish publish(server.base());
    // The consumer pair is right here, so it is the code that is turned down, in the second step.
    // The wrong secret below fails already in the first.
    EXPECT_EQ(SignIn(publish, QStringLiteral("999999")), QVRemotePublish::kBadAnswer);
    QVRemotePublish wrong(server.base());
    wrong.setAuth(QVAuthorize(QStringLiteral("key42"), QStringLiteral("other")));
    EXPECT_EQ(wrong.requestToken(), QVRemotePublish::kBadAnswer);
    EXPECT_FALSE(wrong.auth().hasToken());
  }
  // The log already holds the refused sign-ins, so requests are counted from here. A sign-in adds
  // exactly two, and the total after it is the mark that the refusals below must not move.
  const int before = int(server.requests().size());
  QVRemotePublish publish(server.base());
  ASSERT_EQ(SignIn(publish, QStringLiteral("246810")), 0);
  const int signedIn = int(server.requests().size());
  EXPECT_EQ(signedIn, before + 2);

  // A node the service names that leaves the base, and uploads with nothing to send: no request.
  struct NodeCase {
    // Each path would lead elsewhere in its own way: another host without a scheme, a climb with
    // dots, a full URL, nothing at all, and a query added to a good path.
    const char* node;
  } nodes[] = {{"//example.org/node/a1"}, {"/node/../../etc"}, {"http://example.org/x"}, {""}, {"/node/a1?x=1"}};
  for (const auto& c : nodes) {
    QVRemoteAlbum album;
    album.nodeID = QStringLiteral("a1");
    album.uris.insert(QStringLiteral("Node"), QString::fromLatin1(c.node));
    QJsonArray out;
    EXPECT_EQ(publish.getAlbumParents(album, out), QVRemotePublish::kBadAnswer) << c.node;
  }
  QVRemoteAlbum target;
  target.nodeID = QStringLiteral("a1");
  QVRemotePublish::UploadResult result;
  EXPECT_EQ(publish.uploadPhoto(QByteArray(), QStringLiteral("x.jpg"), QStringLiteral("image/jpeg"), target, result), 1005);
  EXPECT_EQ(publish.uploadFile(QStringLiteral("/nonexistent/x.mp4"), QStringLiteral("x.mp4"), QStringLiteral("video/mp4"),
                               target, result),
            1002);
  // This time there is a byte to send, so it is the target's ID that is refused: put into a path,
  // its dots would climb out of it.
  target.nodeID = QStringLiteral("../a1");
  EXPECT_EQ(publish.uploadPhoto(QByteArray("x"), QStringLiteral("x.jpg"), QStringLiteral("image/jpeg"), target, result), 1005);
  // The error codes alone would not show that nothing was sent. The server's unchanged count does.
  EXPECT_EQ(int(server.requests().size()), signedIn);

  // Bases the transport never sends to.
  for (const char* base : {"http://example.org/", "ftp://127.0.0.1/", "https://user:pw@example.org/"}) {
    // Each base fails for a reason of its own: plain http to a host that is not this machine, a
    // scheme that is not http, and a user and password inside the URL.
    QVRemotePublish elsewhere{QUrl(QString::fromLatin1(base))};
    EXPECT_FALSE(elsewhere.isUsable()) << base;
    EXPECT_EQ(elsewhere.requestToken(), 1005) << base;
  }
  // A service that has gone: not reachable, not a refused answer.
  QUrl gone;
  {
    // This server lives only to the end of the block. Its address outlives it in gone, so the call
    // below meets a port where nobody answers.
    galleryserver::Process other(QStringLiteral(GALLERYSERVER_SCRIPT), kConsumer, kSeed);
    ASSERT_TRUE(other.ok());
    gone = other.base();
  }
  QVRemotePublish late(gone);
  // Takes over the token of the signed-in publisher, so that a missing sign-in cannot be what
  // stops the call.
  late.setAuth(publish.auth());
  QList<QVRemoteAlbum> albums;
  EXPECT_EQ(late.getAlbums(albums), QVHttp::kUnreachable);
}

TEST_F(RemotePublish, BrokenAnswersAreRefused) {
  // The code tells which layer gave up: an oversized answer and a closed connection end in QVHttp,
  // while an HTML page arrives whole and is refused by QVRemotePublish.
  struct Case {
    const char* answer;
    int code;
  } cases[] = {{"huge", QVHttp::kBadAnswer}, {"html", QVRemotePublish::kBadAnswer}, {"close", QVHttp::kUnreachable}};
  for (const auto& c : cases) {
    // The seed is handed over at the start, so each case needs a server of its own. For the first
    // it reads {"albumsAnswer": "huge"}. Signing in still works, and only the list of galleries is
    // broken.
    galleryserver::Process server(QStringLiteral(GALLERYSERVER_SCRIPT), kConsumer,
                                  QByteArray(R"({"albumsAnswer": ")") + c.answer + "\"}");
    ASSERT_TRUE(server.ok());
    QVRemotePublish publish(server.base());
    ASSERT_EQ(SignIn(publish, QStringLiteral("246810")), 0);
    QList<QVRemoteAlbum> albums;
    EXPECT_EQ(publish.getAlbums(albums), c.code) << c.answer;
    EXPECT_TRUE(albums.isEmpty());
  }
}

}  // namespace
