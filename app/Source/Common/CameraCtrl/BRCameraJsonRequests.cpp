// Reading and checking the camera requests of local programs.
#include "BRCameraJsonRequests.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include "QVLog.h"

namespace {

// A literal text part of a file-name template may not leave the folder or hide characters.
bool IsSafeNameText(const QString& text) {
  if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')) || text.contains(QStringLiteral("..")))
    return false;
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

QString SerialToken(qsizetype digits) {
  switch (digits) {
    case 1: return QStringLiteral("{seq_n}");
    case 2: return QStringLiteral("{seq_nn}");
    case 3: return QStringLiteral("{seq_nnn}");
    case 4: return QStringLiteral("{seq_nnnn}");
    default: return QStringLiteral("{seq_nnnnn}");
  }
}

}  // namespace

QString BRCameraJsonRequests::escapedForLog(const QString& text) {
  QString out;
  for (QChar c : text.left(kMaxLoggedChars)) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

bool BRCameraJsonRequests::nestedTooDeep(const QByteArray& body) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : body) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

QJsonObject BRCameraJsonRequests::refusal(const QString& message) {
  return QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}};
}

QByteArray BRCameraJsonRequests::replyBytes(const QJsonObject& reply) {
  return QJsonDocument(reply).toJson(QJsonDocument::Indented);
}

void BRCameraJsonRequests::readConfig(const QJsonObject& config, Request& request) {
  request.hasConfig = true;
  if (config.contains(QStringLiteral("destination"))) {
    const QString path = config.value(QStringLiteral("destination")).toString();
    const QFileInfo folder(path);
    // An existing folder this user may write into; a relative path names nothing here.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !folder.isDir() || !folder.isWritable()) {
      request.error = QStringLiteral("Destination does not exist");
      return;
    }
    request.hasDestination = true;
    request.destination = QDir::cleanPath(folder.absoluteFilePath());
  }
  if (config.contains(QStringLiteral("usePreviousEdit"))) {
    request.hasUsePreviousEdit = true;
    request.usePreviousEdit = config.value(QStringLiteral("usePreviousEdit")).toBool();
  }
  const QJsonArray naming = config.value(QStringLiteral("naming")).toArray();
  QString nameTemplate;
  for (const QJsonValue& value : naming) {
    const QJsonObject part = value.toObject();
    const QString type = part.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("CurrentName")) {
      nameTemplate += QStringLiteral("{filename}");
    } else if (type == QLatin1String("Text")) {
      const QString text = part.value(QStringLiteral("value")).toString().trimmed();
      if (!IsSafeNameText(text)) {
        request.error = QStringLiteral("Unknown naming type");
        return;
      }
      nameTemplate += text;
    } else if (type == QLatin1String("Serial")) {
      nameTemplate += SerialToken(part.value(QStringLiteral("value")).toString().size());
      if (part.contains(QStringLiteral("next"))) {
        const QJsonValue next = part.value(QStringLiteral("next"));
        const double number = next.isDouble() ? next.toDouble() : 0.0;
        if (number >= 0 && number <= 2147483647.0) request.nextSequence = static_cast<int>(number);
      }
    } else {
      request.error = QStringLiteral("Unknown naming type");
      return;
    }
  }
  request.namingTemplate = nameTemplate;
}

BRCameraJsonRequests::Request BRCameraJsonRequests::read(const QString& contentType, const QByteArray& body) {
  Request request;
  if (contentType != QLatin1String("application/json")) {
    QVLogUTF8("Received a /camera API call that did not have Content-type set to application/json.\n");
    request.error = QStringLiteral("Content type not understood");
    return request;
  }
  if (body.isEmpty()) {
    request.error = QStringLiteral("Unknown error");
    return request;
  }
  QJsonParseError parsed{};
  QJsonDocument document;
  if (body.size() <= kMaxBodyBytes && !nestedTooDeep(body)) document = QJsonDocument::fromJson(body, &parsed);
  if (body.size() > kMaxBodyBytes || document.isNull() || parsed.error != QJsonParseError::NoError) {
    QVLogUTF8("Received a /camera API call containing json that could not be parsed.\n");
    request.error = QStringLiteral("Json request could not be parsed");
    return request;
  }
  // A body that is JSON but no object counts as an empty one.
  const QJsonObject object = document.isObject() ? document.object() : QJsonObject();
  const QString action = object.value(QStringLiteral("action")).toString();
  if (action == QLatin1String("start")) {
    request.action = Action::kStart;
    const QJsonObject config = object.value(QStringLiteral("config")).toObject();
    if (!config.isEmpty()) readConfig(config, request);
  } else if (action == QLatin1String("fire")) {
    request.action = Action::kFire;
  } else if (action == QLatin1String("stop")) {
    request.action = Action::kStop;
  } else if (action == QLatin1String("status")) {
    request.action = Action::kStatus;
  } else {
    QVLogUTF8("Received a /camera API call containing an unknown action: \"%s\".\n",
              escapedForLog(action).toUtf8().constData());
    request.error = QStringLiteral("Unknown action");
  }
  return request;
}
