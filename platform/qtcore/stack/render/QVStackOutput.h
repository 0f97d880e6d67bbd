// The develop's output stage: linear ProPhoto rows into the destination image, as floats (linear,
// unclipped), encoded as 'pp22', or through a matrix and tables or Little CMS into any other profile
// and depth (the display's in 8 bits).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QVColorProfile.h"
#include "QVImage.h"
#include "QVStackRecipe.h"

class QVStackMatrixEncode;

class QVStackOutput {
 public:
  QVStackOutput() = default;
  ~QVStackOutput();
  QVStackOutput(const QVStackOutput&) = delete;
  QVStackOutput& operator=(const QVStackOutput&) = delete;

  // Makes the destination (a memory image of the region's size and the recipe's depth, three
  // channels) and what the conversion needs. 0, 1062 when a profile cannot be had, or the
  // image's code.
  int prepare(const QVStackRecipe& recipe, int32_t width, int32_t height);
  // Converts rows [y0, y1) of the destination from linear ProPhoto (three floats a pixel,
  // packed; the rows may be changed). 0 or the conversion's code.
  int writeRows(int32_t y0, int32_t y1, float* rows);
  QVImageRef image() const { return fImage; }
  // The destination profile (borrowed): null for linear ProPhoto.
  QVColorProfileRef profile() const { return fTarget; }

 private:
  enum class Kind { kFloat, kQuantise, kEncode, kMatrix, kLittleCMS };
  Kind fKind = Kind::kFloat;
  int32_t fDepth = 32;
  int32_t fWidth = 0;
  QVImageRef fImage = nullptr;
  // The image's rows when they lie packed in its memory (held locked while this lives), else null.
  uint8_t* fPixels = nullptr;
  QVColorProfileRef fLinear = nullptr;
  QVColorProfileRef fTarget = nullptr;
  std::shared_ptr<const QVStackMatrixEncode> fMatrixEncode;
  QVColorProfileRenderIntent fIntent = kQVColorProfileRenderIntentRelative;
};
