// A render request of an edit stack: the scale relative to the photo's original size (or a box
// the result fits into), the request's render id and image name, the image type, an extra scale,
// the region wanted, the output profile and depth or the display profile, and how it runs.
#pragma once

#include <QString>
#include <cstdint>

#include "QVColorProfile.h"
#include "QVCoreTypes.h"
#include "QVProgress.h"

struct QVCoreStackRenderStats;

// The image type of a request for the whole stack.
inline constexpr const char* kQVCoreStackImageTypeFullStack = "full_stack";

class QVCoreStackCreateImageParams {
 public:
  QVCoreStackCreateImageParams() = default;
  explicit QVCoreStackCreateImageParams(const QString& name, float scale = 1.0f) : fName(name), fScale(scale) {}
  QVCoreStackCreateImageParams(const QVCoreStackCreateImageParams& other);
  QVCoreStackCreateImageParams& operator=(const QVCoreStackCreateImageParams& other);
  ~QVCoreStackCreateImageParams();

  // The scale at which the photo is wanted, relative to its original size (the extra scale
  // comes on top).
  float completeScaleFactor() const { return fScale; }
  // The scale of the image handed out: the complete scale times the extra scale when it is on.
  float outputScaleFactor() const { return extraScale ? fScale * extraScaleFactor : fScale; }
  float scale() const { return fScale; }
  void setScale(float scale) { fScale = scale; }
  // The id that names the render (caches key on it); the name when none was set.
  const QString& renderID() const { return fRenderID.isEmpty() ? fName : fRenderID; }
  void setRenderID(const QString& id) { fRenderID = id; }
  // The requester's name; the image made carries it.
  const QString& name() const { return fName; }
  void setName(const QString& name) { fName = name; }
  const QString& imageType() const { return fImageType; }
  void setImageType(const QString& type) { fImageType = type; }

  // The output's profile (retained; null: ProPhoto 2.2, 'pp22', as caches keep rendered stacks).
  void setOutputProfile(QVColorProfileRef profile);
  QVColorProfileRef outputProfile() const { return fOutputProfile; }

  // When set, the result fits proportionally into this box instead of following the scale
  // (never enlarged); a box of at most half the sensor's size is served by the half-size decode.
  _QVSize fitBox{0, 0};
  // The part of the output wanted, in output pixels; an empty rectangle asks for the whole output.
  _QVRect region{0, 0, 0, 0};
  // When set, the result is scaled once more by the factor.
  bool extraScale = false;
  float extraScaleFactor = 1.0f;
  // The display profile the screen's image is converted to (by name), when the flag is set.
  QString displayProfileName;
  bool applyDisplayProfile = false;
  // Linear ProPhoto instead of the output profile (16 bits, or 32: float, unclipped).
  bool linearOutput = false;
  // 8, 16 or 32 bits per sample.
  int32_t outputDepth = 16;
  // How the render runs: bands at once (0: the processors), rows per band (0: the renderer's),
  // and the progress whose cancel stops it (1007).
  int32_t threads = 0;
  int32_t bandHeight = 0;
  QVProgressRef progress = nullptr;
  // When set, the render writes what it did here (borrowed; the caller's).
  QVCoreStackRenderStats* stats = nullptr;

 private:
  QString fName;
  QString fRenderID;
  QString fImageType = QString::fromLatin1(kQVCoreStackImageTypeFullStack);
  float fScale = 1.0f;
  QVColorProfileRef fOutputProfile = nullptr;
};
