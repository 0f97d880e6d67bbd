// The developer's harness of the resize stack: the rule that extends a row past its ends by
// mirroring, unit conversions, random single-edge resizes, the hand-over of resize settings
// between orientations and the leak sweep over the resize presets.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

#include "QVCoreTypes.h"
#include "QVImage.h"

class QVNDPresetWrapper;

class GDStackTester {
 public:
  GDStackTester() = default;
  ~GDStackTester();
  GDStackTester(const GDStackTester&) = delete;
  GDStackTester& operator=(const GDStackTester&) = delete;

  // Does nothing: nothing in the program runs the harness.
  void test() {}

  // The picture of a photo that cannot be shown becomes the test image. 0.
  int loadTestImage();
  // Another test image (retained; null forgets it).
  void setTestImage(QVImageRef image);

  // Fills destination columns [dstFirst, dstEnd) of dst from the valid source columns
  // [srcFirst, srcEnd) of src (row pointers address column 0, so columns left of 0 lie before
  // them): the shared span copied, and past it mirrored about its first and last pixels without
  // repeating them (a b c d goes on as c b a b c d c b a …). Pixels of `bytes` bytes. A shared
  // span under two pixels, or none, writes only what it shares.
  static void wrapRow(const uint8_t* src, int32_t srcFirst, int32_t srcEnd, uint8_t* dst, int32_t dstFirst,
                      int32_t dstEnd, int32_t bytes);
  // The values of destination columns [first, end) after wrapRow over the four-pixel row of
  // 32-bit values 5, 9, 13, 17 (columns 0 to 3).
  static std::vector<uint32_t> wrapCase(int32_t first, int32_t end);

  // Resizes a one-layer document of the rectangle to `size` of the single-edge type in the unit
  // at the resolution (pixels per inch for inches, else per centimetre): 0 or the first failing
  // step's code (logged unless 1007); the output rectangle in outBounds.
  static int testSingleEdgePhysicalResize(_QVRect rect, int32_t type, double size, float resolution, int32_t units,
                                          _QVRect* outBounds = nullptr);
  // 500 such resizes of drawn types, sizes, units and resolutions (a fixed seed): how many
  // succeeded.
  static int testSingleEdgePhysicalResizes();
  // Settings made on a portrait document (1000 x 1500 at 300 ppi, 8 in wide) taken over by a
  // landscape one (1500 x 1000): 0 or the failing step's code; the landscape's output in outBounds.
  static int testAutoRotate(_QVRect* outBounds = nullptr);

  // Unit-conversion runs over drawn resolutions, references and lengths (a fixed seed): the tile
  // units percent and inches, and the dimension units inches and centimetres, each converted to
  // every unit of its kind and back. How many of the round trips did not come back to the length
  // (within a millionth of it); outRuns counts them all.
  static int testConvertTileUnits(int* outRuns = nullptr);
  static int testConvertDimUnits(int* outRuns = nullptr);

  // The leak sweep: image tracking on, the test image loaded, and for each category of resize
  // presets of the resize module each of its presets checked. 0 or the first failing query's or
  // check's code (logged unless 1007).
  int testLeaks();
  // testPreset for each preset: the first non-zero code (logged unless 1007), else 0.
  int testPresets(const QList<QVNDPresetWrapper*>& presets);
  // One fixed render of the test image (200 % at 300 ppi, "Test Leaks") — the preset itself is
  // not applied — with the live render images counted before and after: a render that leaves
  // one alive is logged with the preset's name ("------Leaking Preset Name: ...") and the
  // live-image report, and counted. 0 or the failing step's code; 1005 without a test image.
  int testPreset(const QVNDPresetWrapper* preset);
  int presetsTested() const { return fTested; }
  int presetsLeaking() const { return fLeaking; }

 private:
  QVImageRef fTestImage = nullptr;
  int fTested = 0;
  int fLeaking = 0;
};
