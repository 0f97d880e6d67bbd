// The resize module's Tiling pane: tiles given by size in a unit or by columns and rows, their
// overlap, and the readout of what that makes ("12 tiles, 8.00 × 10.00 in").
#pragma once

#include "GDUnitUtils.h"
#include "GDStackPane.h"

class GDStackBundleTiling;
class QLabel;
class ZarvoComboBox;
class ZarvoDoubleLineEditBase;

class GDPaneTiling : public GDStackPane {
  Q_OBJECT

 public:
  // The unit combos' last entry: tiles counted ("columns", "rows").
  static constexpr int kCountIndex = 4;

  explicit GDPaneTiling(QWidget* parent = nullptr);

  int reload() override;
  void shutdown() override;
  bool hasDeleteButton() const override { return false; }

  // 1-4 stand for themselves, anything else for pixels.
  static TileUnits indexToTileUnits(int index);
  static int tileUnitsToIndex(TileUnits units);
  // "%1 tiles, %2 × %3 %4": the tile count and one tile's size (overlap included) in its unit.
  static QString readout(const GDStackBundleTiling& bundle);
  void updateUI();
  QString readoutText() const;

  ZarvoDoubleLineEditBase* widthEdit() const { return fWidth; }
  ZarvoDoubleLineEditBase* heightEdit() const { return fHeight; }
  ZarvoDoubleLineEditBase* overlapEdit() const { return fOverlap; }
  ZarvoComboBox* widthCombo() const { return fWidthUnits; }
  ZarvoComboBox* heightCombo() const { return fHeightUnits; }
  ZarvoComboBox* overlapCombo() const { return fOverlapUnits; }

 public slots:
  // Switched on while the wrap is on: the preview warning first.
  void onOffChangedSlot(bool on) override;
  void onWidthChanged(double value);
  void onHeightChanged(double value);
  void onWidthUnitsChanged(int index);
  void onHeightUnitsChanged(int index);
  void onOverlapChanged(double value);
  void onOverlapUnitsChanged(int index);

 private:
  void sizeChanged(bool width, double value);
  void unitsChanged(int index);
  void change(const QString& text, const std::function<void(GDStackBundleTiling&)>& edit);

  GDStackBundleTiling* fTiling = nullptr;
  ZarvoDoubleLineEditBase* fWidth = nullptr;
  ZarvoDoubleLineEditBase* fHeight = nullptr;
  ZarvoDoubleLineEditBase* fOverlap = nullptr;
  ZarvoComboBox* fWidthUnits = nullptr;
  ZarvoComboBox* fHeightUnits = nullptr;
  ZarvoComboBox* fOverlapUnits = nullptr;
  QLabel* fReadout = nullptr;
 protected:
  void bind(QVCoreStackBundle* bound, bool first) override;
};
