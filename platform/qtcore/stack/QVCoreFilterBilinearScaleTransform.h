// A filter of the rendering engine that rescales its input image bilinearly by a factor: the
// extra scale of a render request, served by the core's bilinear blitter.
#pragma once

#include "CBaseCore.h"

class QVCoreImage;

class QVCoreFilterBilinearScaleTransform : public CBaseCore {
 public:
  QVCoreFilterBilinearScaleTransform() = default;
  QVCoreFilterBilinearScaleTransform(const QVCoreFilterBilinearScaleTransform&) = delete;
  QVCoreFilterBilinearScaleTransform& operator=(const QVCoreFilterBilinearScaleTransform&) = delete;

  // The image to scale (retained; null clears); the output is made anew.
  void setInputImage(QVCoreImage* image);
  // The factor (a finite number above 0; 1 hands the input on).
  void setScale(float scale);
  float scale() const { return fScale; }

  // The input scaled by the factor (borrowed: the filter holds it), made on the first call: its
  // pixels (the rectangle scaled and snapped to whole pixels), its extent and scale times the
  // factor, the input's name, generation and profile. Null when it cannot be made; status says why.
  QVCoreImage* outputImage();
  // 0, or why the output could not be made: 1005 without an input or for a factor that is not a
  // finite number above 0, the blitter's code otherwise.
  int status() const { return fStatus; }

 protected:
  ~QVCoreFilterBilinearScaleTransform() override;

 private:
  void dropOutput();

  QVCoreImage* fInput = nullptr;
  QVCoreImage* fOutput = nullptr;
  float fScale = 1.0f;
  int fStatus = 0;
};
