// The photo-size settings of a batch step as a preset record: every value an entry of the
// record's dictionary under its key, the target size of a photo worked out from them, and the
// folder of the step kept as a file bookmark that a loaded record gets back.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <utility>

#include "QVPreset.h"

class QVBookmark;

class HMResizePreset : public QVPreset {
 public:
  HMResizePreset();
  ~HMResizePreset() override;

  // The common entries, then every key of the record (a missing one written as 0 or ""), and
  // the bookmark made again from "file_bookmark" when that holds one (else none).
  void initWithPresetData(CFMutableDictionaryRef dict) override;
  // Destroys the record.
  void deletePreset() override;

  void setPhotoSizeEnabled(bool value);
  bool getPhotoSizeEnabled() const;
  void setResizeToFit(int32_t value);
  int32_t getResizeToFix() const;
  void setPhotoSizePresetName(CFStringRef value);
  CFStringRef getPhotoSizePresetName() const;
  void setWidth(double value);
  double getWidth() const;
  void setHeight(double value);
  double getHeight() const;
  void setResizeUnit(int32_t value);
  int32_t getResizeUnit() const;
  void setResolution(double value);
  double getResolution() const;
  void setResUnit(int32_t value);
  int32_t getResUnit() const;
  void setImageType(int32_t value);
  int32_t getImageType() const;
  void setAlgorithm(int32_t value);
  int32_t getAlgorithm() const;
  void setBiasY(int32_t value);
  int32_t getBiasY() const;
  void setThreshold(int32_t value);
  int32_t getThreshold() const;
  void setSmoothness(int32_t value);
  int32_t getSmoothness() const;
  void setSharpeningEnabled(bool value);
  bool getSharpeningEnabled() const;
  void setSharpeningAlgoType(int32_t value);
  int32_t getSharpeningAlgoType() const;
  void setSharpeningHalo(float value);
  float getSharpeningHalo() const;
  void setSharpeningAmount(float value);
  float getSharpeningAmount() const;
  void setSharpeningDetail(float value);
  float getSharpeningDetail() const;
  void setSharpeningThreshold(float value);
  float getSharpeningThreshold() const;
  void setSharpeningHiliteThreshold(float value);
  float getSharpeningHiliteThreshold() const;
  void setSharpeningShadowThreshold(float value);
  float getSharpeningShadowThreshold() const;
  void setSharpeningSkinThreshold(float value);
  float getSharpeningSkinThreshold() const;
  void setSharpeningMethod(int32_t value);
  int32_t getSharpeningMethod() const;
  void setTilingEnabled(bool value);
  bool getTilingEnabled() const;
  void setTilingUseCount(bool value);
  bool getTilingUseCount() const;
  void setTilingCols(int32_t value);
  int32_t getTilingCols() const;
  void setTilingRows(int32_t value);
  int32_t getTilingRows() const;
  void setTilingWidth(double value);
  double getTilingWidth() const;
  void setTilingHeight(double value);
  double getTilingHeight() const;
  void setTilingSizeUnit(int32_t value);
  int32_t getTilingSizeUnit() const;
  void setTilingOverlapUnit(int32_t value);
  int32_t getTilingOverlapUnit() const;
  void setTilingOverlap(double value);
  double getTilingOverlap() const;
  void setTilingFileType(int32_t value);
  int32_t getTilingFileType() const;
  void setTilingFileName(CFStringRef value);
  CFStringRef getTilingFileName() const;
  void setDynamic(int32_t value);
  int32_t getDynamic() const;
  void setGWEnable(bool value);
  bool getGWEnable() const;
  void setGWType(int32_t value);
  int32_t getGWType() const;
  void setGWThickness(double value);
  double getGWthickness() const;
  void setGWThicknessUnit(int32_t value);
  int32_t getGWthicknessUnit() const;
  void setGWOverlayColorR(double value);
  double getGWOverlayColorR() const;
  void setGWOverlayColorG(double value);
  double getGWOverlayColorG() const;
  void setGWOverlayColorB(double value);
  double getGWOverlayColorB() const;
  void setGWOverlayColorA(double value);
  double getGWOverlayColorA() const;

  // Keeps a reference on the bookmark (releasing the one before) and, for one, stores its
  // information under "file_bookmark"; none leaves the stored entry as it is.
  void setFileBookmark(QVBookmark* bookmark);
  QVBookmark* getFileBookmark() const { return fBookmark; }

  // A length in the size unit (0 pixels, 1 inches, 2 centimetres, 3 millimetres) at a resolution
  // per inch (0) or per centimetre (1), in pixels.
  static double convertUnitsToPixels(double value, int sizeUnit, double resolution, int resolutionUnit);
  // The photo's target size in pixels by the fit (1 the box of width and height, turned with
  // the photo; 2 the long edge; 3 the short edge; others the stored width and height); the
  // photo's own size when a side comes out 0.
  std::pair<float, float> getFinalSize(float width, float height) const;

 private:
  void setFlag(CFStringRef key, bool value);
  bool getFlag(CFStringRef key) const;
  void setInt(CFStringRef key, int32_t value);
  int32_t getInt(CFStringRef key) const;
  void setDouble(CFStringRef key, double value);
  double getDouble(CFStringRef key) const;
  void setFloat(CFStringRef key, float value);
  float getFloat(CFStringRef key) const;
  void setString(CFStringRef key, CFStringRef value);
  CFStringRef getString(CFStringRef key) const;

  QVBookmark* fBookmark = nullptr;
};
