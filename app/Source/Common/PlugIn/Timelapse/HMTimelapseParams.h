// The record of one time-lapse movie: the image each photo gives, the frame size, codec,
// quality, rate and speed, the flicker and shake handling, the run mode and the output path;
// kept between runs as JSON.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QRect>
#include <QString>

#include <cstdint>

#include "CBaseCore.h"
#include "QVQtPath.h"

class HMTimelapseParams : public CBaseCore {
 public:
  // The speeds the dialog offers; a stored speed outside [kMinSpeed, kMaxSpeed] reads as 1.
  static constexpr double kMinSpeed = 0.25;
  static constexpr double kMaxSpeed = 4.0;

  HMTimelapseParams() = default;
  ~HMTimelapseParams() override;

  // Non-zero: the builder writes its detailed trace lines; 0: failures only.
  int32_t logging = 1;
  // 1 the embedded preview without the edits, 2 a fast raw rendering, 3 a full raw rendering.
  int32_t inputType = 2;
  // True: the whole photo fitted into the frame with black bars; false: cropped to fill it.
  bool letterbox = false;
  // 1 1280 x 720, 2 1920 x 1080, 3 3840 x 2160, 4 4096 x 2304.
  int32_t resolution = 2;
  // 1 low, 2 medium, 3 high (H.264 only).
  int32_t quality = 3;
  // 1 30, 2 25, 3 24 frames per second.
  int32_t framerate = 1;
  bool detectCameraMovement = true;
  bool background = false;
  // 1 H.264 in MP4, 3 ProRes in QuickTime.
  int32_t codec = 1;
  QVQtPath outputFile;
  // Below 1 the photos are thinned, above 1 each lasts several frames with cross-fades.
  double timeDilation = 1.0;
  bool reduceFlicker = false;

  QJsonObject toJson() const;
  // Every key but "outputFile" is read: a missing or mistyped integer reads 0, a flag false,
  // the speed 1 (any speed that is not a number within the offered range). "outputFile" is
  // read only when present. 0.
  int fromJson(const QJsonObject& object);
  // The indented JSON text of toJson.
  void serialize(QByteArray& bytes) const;
  // 1001 (the record unchanged) for text that is not JSON; else fromJson of its top object.
  int deserialize(const QByteArray& bytes);

  // "mp4" for codec 1, "mov" for codec 3, empty for any other.
  QString postfix() const;
  // The frame at (0, 0) of the resolution's size; all zero outside 1 to 4.
  QRect rect() const;
  // The frames per second of the rate value (30, 25, 24), 0 outside 1 to 3.
  int framesPerSecond() const;
  // The speed as the builder may use it: a finite number within the offered range.
  static bool validSpeed(double speed);
};
