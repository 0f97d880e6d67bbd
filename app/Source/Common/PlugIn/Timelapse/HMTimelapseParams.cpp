// The time-lapse record's JSON form, its byte form and its lookups.
#include "HMTimelapseParams.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

// Moves the record between members and JSON text, and translates its small integer codes into a
// file suffix, a frame rectangle and a rate. serialize and deserialize wrap toJson and fromJson,
// which must agree on the key names. Codes are stored without a range check, so the lookups answer
// an unknown one with an empty or zero value that callers have to handle.
HMTimelapseParams::~HMTimelapseParams() = default;

QJsonObject HMTimelapseParams::toJson() const {
  QJsonObject object;
  object.insert(QStringLiteral("logging"), logging);
  object.insert(QStringLiteral("inputType"), inputType);
  object.insert(QStringLiteral("letterbox"), letterbox);
  object.insert(QStringLiteral("resolution"), resolution);
  object.insert(QStringLiteral("quality"), quality);
  object.insert(QStringLiteral("framerate"), framerate);
  object.insert(QStringLiteral("detectCameraMovement"), detectCameraMovement);
  object.insert(QStringLiteral("background"), background);
  object.insert(QStringLiteral("codec"), codec);
  object.insert(QStringLiteral("outputFile"), outputFile.toJson());
  object.insert(QStringLiteral("timeDilation"), timeDilation);
  object.insert(QStringLiteral("reduceFlicker"), reduceFlicker);
  return object;
}

int HMTimelapseParams::fromJson(const QJsonObject& object) {
  const auto integer = [&object](const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    // toInt() gives 0 for a number with a fraction, so a stored 2.5 reads 0 just like a missing
    // key. That 0 replaces the member's default and is not a valid codec, resolution or rate.
    return value.isDouble() ? static_cast<int32_t>(value.toInt()) : 0;
  };
  const auto flag = [&object](const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() && value.toBool();
  };
  logging = integer("logging");
  inputType = integer("inputType");
  letterbox = flag("letterbox");
  resolution = integer("resolution");
  quality = integer("quality");
  framerate = integer("framerate");
  detectCameraMovement = flag("detectCameraMovement");
  background = flag("background");
  codec = integer("codec");
  // Without the key the path already in the record stays, unlike the other members, which are
  // overwritten.
  if (object.contains(QStringLiteral("outputFile")))
    outputFile = QVQtPath::fromJsonPayload(object.value(QStringLiteral("outputFile")).toObject());
  // A speed of 0 or below has no frame arithmetic: such a stored speed reads as 1.
  const QJsonValue speed = object.value(QStringLiteral("timeDilation"));
  // The range test keeps timeDilation above 0, which the frame arithmetic needs because it divides
  // by the speed.
  timeDilation = speed.isDouble() && validSpeed(speed.toDouble()) ? speed.toDouble() : 1.0;
  reduceFlicker = flag("reduceFlicker");
  return 0;
}

void HMTimelapseParams::serialize(QByteArray& bytes) const {
  bytes = QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
}

int HMTimelapseParams::deserialize(const QByteArray& bytes) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  // Returned before any member is touched. Valid JSON whose top is not an object passes this test:
  // for [] document.object() is empty, so the integers read 0, the flags false and the speed 1.
  if (error.error != QJsonParseError::NoError) return 1001;
  return fromJson(document.object());
}

QString HMTimelapseParams::postfix() const {
  if (codec == 1) return QStringLiteral("mp4");
  if (codec == 3) return QStringLiteral("mov");
  return QString();
}

// All four sizes are 16:9. The default rectangle is empty, which formatFrame rejects.
QRect HMTimelapseParams::rect() const {
  switch (resolution) {
    case 1:
      return QRect(0, 0, 1280, 720);
    case 2:
      return QRect(0, 0, 1920, 1080);
    case 3:
      return QRect(0, 0, 3840, 2160);
    case 4:
      return QRect(0, 0, 4096, 2304);
    default:
      return QRect(0, 0, 0, 0);
  }
}

// Test for 0 before dividing by this value.
int HMTimelapseParams::framesPerSecond() const {
  switch (framerate) {
    case 1:
      return 30;
    case 2:
      return 25;
    case 3:
      return 24;
    default:
      return 0;
  }
}

// Both limits are included: 0.25 and 4 pass, 0.2 does not.
bool HMTimelapseParams::validSpeed(double speed) {
  return std::isfinite(speed) && speed >= kMinSpeed && speed <= kMaxSpeed;
}
