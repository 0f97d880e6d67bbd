// The crop tool's option bar: binds the crop bar's controls to the crop tool, turns the unit lists'
// positions into unit codes and back, opens the custom sizes dialog and keeps the guides' choices.
#pragma once

#include <QList>
#include <QString>

#include <functional>

#include "KTZCropOverlayType.h"
#include "KTZCropPresetIndex.h"
#include "ZarvoCropOptionsBar.h"

class KTZCropToolCtrlr;
class QAction;

class HMCropOptionsBar : public ZarvoCropOptionsBar {
  Q_OBJECT

 public:
  explicit HMCropOptionsBar(QWidget* parent = nullptr, KTZCropToolCtrlr* tool = nullptr);
  ~HMCropOptionsBar() override;

  // The tool the controls drive (borrowed; none: they change nothing but the stored guides).
  void setCropToolCtrlr(KTZCropToolCtrlr* tool) { fTool = tool; }
  KTZCropToolCtrlr* cropToolCtrlr() const { return fTool; }

  // What the tool shows in the bar, without a signal back: the sizes in the dimension units, the
  // units (the resolution shown only for units of length, pixels whole), the resolution in its
  // units, the angle, straightening, content-aware fill and the guides.
  void updateWidth(float value);
  void updateHeight(float value);
  void updateDimensionUnits(int units);
  void updateResolution(int value);
  void updateResolutionUnits(int units);
  void updateAngle(double degrees);
  void updateLevel(bool on);
  void updateContentAware(bool on);
  void updateOverlayType(KTZCropOverlayType type);
  void updateCropLock(bool on);

  // The unit lists' positions and the unit codes: a code not listed shows the first position, a
  // position not listed gives pixels or pixels per inch.
  int dimensionUnitsToIndex(int units) const;
  int resolutionUnitsToIndex(int units) const;
  int indexToDimensionUnits(int position) const;
  int indexToResolutionUnits(int position) const;

  // The preset menu filled from the shared presets: the document size's in document-size mode,
  // else the crop's.
  void loadPresetCombo(bool documentSize);
  // A preset menu entry's data: the category and the place in it as text. Data that is not such a
  // pair gives false; a place that is no number is 0.
  static QVariant presetItemData(const KTZCropPresetIndex& preset);
  static bool presetFromItemData(const QVariant& data, KTZCropPresetIndex* preset);

  // The preset list's entry that manages the custom sizes opens their dialog (a new size 4 by 5,
  // the bar's window its parent); the list is filled again when it changed the presets, the crop
  // and its steps untouched. Tests run their own dialog: true when it changed the presets.
  static void setCustomSizesForTesting(std::function<bool()> run);
  void manageCustomSizes();

 protected:
  // Shown (again): the tool's values shown afresh.
  void showEvent(QShowEvent* event) override;

 public slots:
  // The lock's click: the tool's lock toggled (the tool that holds the bar connects it).
  void onCropLockClickedSlot();

 private:
  void onPresetChanged(QAction* action);
  void onOverlayTypeChanged(KTZCropOverlayType type);

  KTZCropToolCtrlr* fTool = nullptr;
  QList<int> fDimensionUnits;   // by position
  QList<int> fResolutionUnits;  // by position
};
