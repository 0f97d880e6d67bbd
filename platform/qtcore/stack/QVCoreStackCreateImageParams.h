// A render request of an edit stack: the scale relative to the photo's original size, the
// request's render id and image name, the image type, an extra scale, the region wanted and the
// display profile to convert to.
#pragma once

#include <QString>

#include "QVCoreTypes.h"

// The image type of a request for the whole stack.
inline constexpr const char* kQVCoreStackImageTypeFullStack = "full_stack";

class QVCoreStackCreateImageParams {
 public:
  QVCoreStackCreateImageParams() = default;
  explicit QVCoreStackCreateImageParams(const QString& name, float scale = 1.0f) : fName(name), fScale(scale) {}

  // The scale at which the photo is wanted, relative to its original size (the extra scale
  // comes on top).
  float completeScaleFactor() const { return fScale; }
  // The scale of the image handed out: the complete scale times the extra scale when it is on.
  float outputScaleFactor() const { return extraScale ? fScale * extraScaleFactor : fScale; }
  float scale() const { return fScale; }
  void setScale(float scale) { fScale = scale; }
  // The id that names the render (caches key on it).
  const QString& renderID() const { return fRenderID.isEmpty() ? fName : fRenderID; }
  void setRenderID(const QString& id) { fRenderID = id; }
  // The requester's name; the image made carries it.
  const QString& name() const { return fName; }
  void setName(const QString& name) { fName = name; }
  const QString& imageType() const { return fImageType; }
  void setImageType(const QString& type) { fImageType = type; }

  // The part of the output wanted, in output pixels at the complete scale; an empty rectangle
  // asks for the whole output.
  _QVRect region{0, 0, 0, 0};
  // When set, the result is scaled once more by the factor.
  bool extraScale = false;
  float extraScaleFactor = 1.0f;
  // The display profile the screen's image is converted to (by name), when the flag is set.
  QString displayProfileName;
  bool applyDisplayProfile = false;

 private:
  QString fName;
  QString fRenderID;
  QString fImageType = QString::fromLatin1(kQVCoreStackImageTypeFullStack);
  float fScale = 1.0f;
};
