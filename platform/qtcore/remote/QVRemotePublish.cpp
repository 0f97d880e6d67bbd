// The service's calls over QVHttp; answers are JSON objects under "Response", tokens a form.
#include "QVRemotePublish.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "QVHttp.h"
#include "QVRemoteAddress.h"

namespace {

// The object under "Response" of a JSON answer; empty for any other body.
QJsonObject ResponseOf(const QByteArray& body) {
  const QJsonDocument document = QJsonDocument::fromJson(body);
  if (!document.isObject()) return {};
  return document.object().value(QLatin1String("Response")).toObject();
}

QVRemoteAlbum AlbumFromJson(const QJsonObject& object) {
  QVRemoteAlbum album;
  album.name = object.value(QLatin1String("Name")).toString();
  album.privacy = object.value(QLatin1String("Privacy")).toString();
  album.webUrl = object.value(QLatin1String("WebUri")).toString();
  album.nodeID = object.value(QLatin1String("NodeID")).toString();
  const QString parent = object.value(QLatin1String("ParentNodeID")).toString();
  if (!parent.isEmpty()) {
    album.hasParent = true;
    album.parent.nodeID = parent;
  }
  const QJsonObject uris = object.value(QLatin1String("Uris")).toObject();
  for (auto it = uris.begin(); it != uris.end(); ++it)
    if (it.value().isString()) album.uris.insert(it.key(), it.value().toString());
  return album;
}

QPair<QString, QString> TokenPair(const QByteArray& body) {
  const QUrlQuery answer(QString::fromUtf8(body));
  return {answer.queryItemValue(QStringLiteral("oauth_token"), QUrl::FullyDecoded),
          answer.queryItemValue(QStringLiteral("oauth_token_secret"), QUrl::FullyDecoded)};
}

}  // namespace

QVRemotePublish::QVRemotePublish(const QUrl& base) : fBase(base), fUsable(QVRemoteAddress::acceptableBase(base)) {}

QUrl QVRemotePublish::endpoint(const QString& path) const {
  QUrl url = fBase;
  QString basePath = fBase.path();
  if (!basePath.endsWith(QLatin1Char('/'))) basePath += QLatin1Char('/');
  url.setPath(basePath + path);
  return url;
}

int QVRemotePublish::signedGet(const QUrl& url, QByteArray& body) {
  if (!fUsable) return 1005;
  QVHttp http;
  http.setUrl(url);
  http.setHeader("Accept", "application/json");
  http.setHeader("Authorization", fAuth.header("GET", url));
  const int code = http.get();
  if (code != 0) return code;
  if (http.status() != 200) return kBadAnswer;
  body = http.readAllBytes();
  return 0;
}

int QVRemotePublish::signedForm(const QUrl& url, const QVAuthorize::Parameters& form,
                                const QVAuthorize::Parameters& extra, QByteArray& body) {
  if (!fUsable) return 1005;
  QByteArray encoded;
  for (const auto& field : form) {
    if (!encoded.isEmpty()) encoded += '&';
    encoded += QVAuthorize::percentEncode(field.first) + '=' + QVAuthorize::percentEncode(field.second);
  }
  QVHttp http;
  http.setUrl(url);
  http.setHeader("Accept", "application/json");
  http.setHeader("Content-Type", "application/x-www-form-urlencoded");
  http.setHeader("Authorization", fAuth.header("POST", url, form, extra));
  const int code = http.post(encoded);
  if (code != 0) return code;
  if (http.status() != 200) return kBadAnswer;
  body = http.readAllBytes();
  return 0;
}

int QVRemotePublish::requestToken() {
  fAuth.setToken(QString(), QString());
  QByteArray body;
  const int code = signedForm(endpoint(QStringLiteral("oauth/request_token")), {},
                              {{QStringLiteral("oauth_callback"), QStringLiteral("oob")}}, body);
  if (code != 0) return code;
  const auto token = TokenPair(body);
  if (token.first.isEmpty() || token.first.size() > 1024 || token.second.size() > 1024) return kBadAnswer;
  fAuth.setToken(token.first, token.second);
  return 0;
}

QUrl QVRemotePublish::authorizeUrl() const {
  if (!fUsable || !fAuth.hasToken()) return {};
  QUrl url = endpoint(QStringLiteral("oauth/authorize"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("oauth_token"), fAuth.token());
  url.setQuery(query);
  return url;
}

int QVRemotePublish::accessToken(const QString& verifier) {
  if (!fAuth.hasToken() || verifier.isEmpty() || verifier.size() > 256) return 1005;
  QByteArray body;
  const int code = signedForm(endpoint(QStringLiteral("oauth/access_token")), {},
                              {{QStringLiteral("oauth_verifier"), verifier}}, body);
  if (code != 0) return code;
  const auto token = TokenPair(body);
  if (token.first.isEmpty() || token.first.size() > 1024 || token.second.size() > 1024) return kBadAnswer;
  fAuth.setToken(token.first, token.second);
  return 0;
}

QString QVRemotePublish::accountName() {
  QByteArray body;
  if (signedGet(endpoint(QStringLiteral("user")), body) != 0) return {};
  const QJsonObject user = ResponseOf(body).value(QLatin1String("User")).toObject();
  return user.value(QLatin1String("Name")).toString().left(256);
}

int QVRemotePublish::getAlbums(QList<QVRemoteAlbum>& out) {
  out.clear();
  QByteArray body;
  const int code = signedGet(endpoint(QStringLiteral("albums")), body);
  if (code != 0) return code;
  const QJsonValue list = ResponseOf(body).value(QLatin1String("Album"));
  if (!list.isArray()) return kBadAnswer;
  for (const QJsonValue& entry : list.toArray()) {
    if (out.size() >= kMaxAlbums) break;
    if (!entry.isObject()) continue;
    QVRemoteAlbum album = AlbumFromJson(entry.toObject());
    if (album.isValid()) out.append(album);
  }
  return 0;
}

int QVRemotePublish::getFolders(QList<QVRemoteContainer>& out) {
  out.clear();
  QByteArray body;
  const int code = signedGet(endpoint(QStringLiteral("folders")), body);
  if (code != 0) return code;
  const QJsonValue list = ResponseOf(body).value(QLatin1String("Folder"));
  if (!list.isArray()) return kBadAnswer;
  for (const QJsonValue& entry : list.toArray()) {
    if (out.size() >= kMaxAlbums) break;
    const QJsonObject object = entry.toObject();
    QVRemoteContainer folder;
    folder.nodeID = object.value(QLatin1String("NodeID")).toString();
    folder.name = object.value(QLatin1String("Name")).toString();
    folder.parentNodeID = object.value(QLatin1String("ParentNodeID")).toString();
    if (!folder.nodeID.isEmpty()) out.append(folder);
  }
  return 0;
}

int QVRemotePublish::getAlbumParents(const QVRemoteAlbum& album, QJsonArray& outNodes) {
  outNodes = QJsonArray();
  if (!fUsable) return 1005;
  const QUrl node = QVRemoteAddress::nodeUrl(fBase, album.uris.value(QStringLiteral("Node")) + QStringLiteral("!parents"));
  if (node.isEmpty()) return kBadAnswer;
  QByteArray body;
  const int code = signedGet(node, body);
  if (code != 0) return code;
  const QJsonValue nodes = ResponseOf(body).value(QLatin1String("Node"));
  if (!nodes.isArray()) return 0;  // an answer that is not a list adds nothing
  // The gallery, its folders and the account's root: a longer path is refused whole.
  if (nodes.toArray().size() > kMaxFolderDepth + 2) return kBadAnswer;
  outNodes = nodes.toArray();
  return 0;
}

int QVRemotePublish::createAlbum(QVRemoteAlbum& album) {
  QVAuthorize::Parameters form = {{QStringLiteral("Name"), album.name}, {QStringLiteral("Privacy"), album.privacy}};
  if (album.hasParent) form.append({QStringLiteral("Parent"), album.parent.nodeID});
  QByteArray body;
  const int code = signedForm(endpoint(QStringLiteral("albums")), form, {}, body);
  if (code != 0) return code;
  const QVRemoteAlbum made = AlbumFromJson(ResponseOf(body).value(QLatin1String("Album")).toObject());
  if (!made.isValid()) return kBadAnswer;
  album.nodeID = made.nodeID;
  album.webUrl = made.webUrl;
  album.uris = made.uris;
  if (!made.privacy.isEmpty()) album.privacy = made.privacy;
  return 0;
}

int QVRemotePublish::uploadPhoto(const QByteArray& data, const QString& fileName, const QString& contentType,
                                 const QVRemoteAlbum& album, UploadResult& result) {
  if (data.isEmpty()) return 1005;
  return upload(&data, nullptr, data.size(), QCryptographicHash::hash(data, QCryptographicHash::Md5), fileName,
                contentType, album, result);
}

int QVRemotePublish::uploadFile(const QString& path, const QString& fileName, const QString& contentType,
                                const QVRemoteAlbum& album, UploadResult& result) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) return 1002;
  QCryptographicHash md5(QCryptographicHash::Md5);
  if (!md5.addData(&file)) return 1002;
  const qint64 size = file.size();
  if (!file.seek(0)) return 1002;
  return upload(nullptr, &file, size, md5.result(), fileName, contentType, album, result);
}

int QVRemotePublish::upload(const QByteArray* data, QIODevice* device, qint64 size, const QByteArray& md5,
                            const QString& fileName, const QString& contentType, const QVRemoteAlbum& album,
                            UploadResult& result) {
  result = UploadResult();
  if (!fUsable) return 1005;
  // The gallery's node goes into the path as one plain component.
  if (album.nodeID.isEmpty() || album.nodeID.size() > 64) return 1005;
  for (const QChar c : album.nodeID)
    if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('_') && c != QLatin1Char('-')) return 1005;
  QString name = fileName;
  for (QChar& c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/') || c == QLatin1Char('\\')) c = QLatin1Char('_');
  const QUrl url = endpoint(QStringLiteral("upload/") + album.nodeID);
  QVHttp http;
  http.setUrl(url);
  http.setHeader("Accept", "application/json");
  http.setHeader("Content-Type", contentType.toLatin1());
  http.setHeader("X-File-Name", name.toUtf8());
  http.setHeader("Content-MD5", md5.toBase64());
  http.setHeader("Authorization", fAuth.header("POST", url));
  const int code = data ? http.post(*data) : http.post(device, size);
  if (code != 0) return code;
  if (http.status() != 200) return kBadAnswer;
  const QJsonObject image = ResponseOf(http.readAllBytes()).value(QLatin1String("Image")).toObject();
  result.imageKey = image.value(QLatin1String("ImageKey")).toString().left(256);
  result.imageUri = image.value(QLatin1String("ImageUri")).toString().left(1024);
  return 0;
}
