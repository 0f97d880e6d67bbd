// The calls of the gallery service the user set up: sign-in by code, the account's name, its
// galleries and folders, a gallery's place in the folder tree, a new gallery and an upload,
// each signed with the authorisation and sent only under the base address.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QUrl>

#include "QVAuthorize.h"
#include "QVRemoteAlbum.h"
#include "QVRemoteContainer.h"

class QIODevice;

class QVRemotePublish {
 public:
  // The most galleries and folders of an account read, and the deepest folder path.
  static constexpr int kMaxAlbums = 10000;
  static constexpr int kMaxFolderDepth = 32;
  // A refused answer (a status other than 200, or a body of the wrong shape).
  static constexpr int kBadAnswer = 1073;

  // A base address the transport refuses (QVRemoteAddress::acceptableBase) makes a publisher
  // that sends nothing: every call answers 1005.
  explicit QVRemotePublish(const QUrl& base);
  bool isUsable() const { return fUsable; }
  QUrl base() const { return fBase; }

  void setAuth(const QVAuthorize& auth) { fAuth = auth; }
  const QVAuthorize& auth() const { return fAuth; }

  // Sign-in: a request token into the authorisation (callback "oob"), the page where the user
  // approves it, then the access token for the code that page showed.
  int requestToken();
  QUrl authorizeUrl() const;
  int accessToken(const QString& verifier);

  // The signed-in account's name; empty when it cannot be had.
  QString accountName();
  int getAlbums(QList<QVRemoteAlbum>& out);
  int getFolders(QList<QVRemoteContainer>& out);
  // The nodes from the gallery up to the account's root, as the service lists them (1073 for a
  // gallery whose "Node" address is not a plain path under the base, or a path deeper than
  // kMaxFolderDepth).
  int getAlbumParents(const QVRemoteAlbum& album, QJsonArray& outNodes);
  // Creates the gallery (name, privacy, parent folder as set) and fills in what the service
  // gave it: node, page, addresses.
  int createAlbum(QVRemoteAlbum& album);

  struct UploadResult {
    QString imageKey;
    QString imageUri;
  };
  // The photo's bytes, or a file streamed from its path (never an empty body: 1005 for no
  // bytes, 1002 for a file that cannot be opened or is empty), into the gallery.
  int uploadPhoto(const QByteArray& data, const QString& fileName, const QString& contentType,
                  const QVRemoteAlbum& album, UploadResult& result);
  int uploadFile(const QString& path, const QString& fileName, const QString& contentType,
                 const QVRemoteAlbum& album, UploadResult& result);

 private:
  QUrl endpoint(const QString& path) const;
  int signedGet(const QUrl& url, QByteArray& body);
  int signedForm(const QUrl& url, const QVAuthorize::Parameters& form, const QVAuthorize::Parameters& extra,
                 QByteArray& body);
  int upload(const QByteArray* data, QIODevice* device, qint64 size, const QByteArray& md5, const QString& fileName,
             const QString& contentType, const QVRemoteAlbum& album, UploadResult& result);

  QUrl fBase;
  bool fUsable = false;
  QVAuthorize fAuth;
};
