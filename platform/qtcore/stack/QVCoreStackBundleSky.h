// The sky bundle of an edit stack: its sky filter "QVCoreFilterSky" (the picture, placement,
// look, foreground lighting and reflection) and its mask record's fade and shift edge, with the
// sky and water the photo shows (found by the sky group) and the horizon.
#pragma once

#include <memory>

#include "QVCoreStackBundle.h"

namespace stacksky {
struct Mask;
}

class QVCoreStackBundleSky : public QVCoreStackBundle {
 public:
  explicit QVCoreStackBundleSky(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

  // "SkyMaskMethod" of the filter: 0 "Model A" (colour, smoothness and position), 1 "Model B"
  // (also stopped at strong edges).
  int maskMethod() const;
  void setMaskMethod(int method);
  // The sky found in the photo and its water (one record: its sky and water planes), and the
  // horizon as a share of the photo's height; none until the sky group has looked. Not stored:
  // the render finds the same from the photo.
  std::shared_ptr<const stacksky::Mask> skyMask() const { return fSky; }
  void setSkyMask(std::shared_ptr<const stacksky::Mask> mask) { fSky = std::move(mask); }
  std::shared_ptr<const stacksky::Mask> reflectionMask() const { return fReflection; }
  void setReflectionMask(std::shared_ptr<const stacksky::Mask> mask) { fReflection = std::move(mask); }
  float horizon() const { return fHorizon; }
  void setHorizon(float horizon) { fHorizon = horizon; }

 protected:
  QVCoreStackBundleSky(const QVCoreStackBundleSky& other) = default;
  ~QVCoreStackBundleSky() override;

 private:
  std::shared_ptr<const stacksky::Mask> fSky, fReflection;
  float fHorizon = 0.0f;
};
