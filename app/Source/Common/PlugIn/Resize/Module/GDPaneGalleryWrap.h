// The resize module's Gallery Wrap pane: how the wings are filled (Reflect, Reflect Soft,
// Stretch, Stretch Soft), their thickness in pixels, inches or cm, and the overlay colour.
#pragma once

#include <functional>

#include <QColor>

#include "GDUnitUtils.h"
#include "GDStackPane.h"

class GDStackBundleGalleryWrap;
class QToolButton;
class ZarvoComboBox;
class ZarvoDoubleLineEditBase;
class ZarvoHSliderEditWidget;

class GDPaneGalleryWrap : public GDStackPane {
  Q_OBJECT

 public:
  explicit GDPaneGalleryWrap(QWidget* parent = nullptr);

  int reload() override;
  void shutdown() override;
  bool hasDeleteButton() const override { return false; }

  // The thickness combo: 0 pixels, 1 inches, 2 cm (percent is shown as pixels).
  static TileUnits indexToGalleryWrapUnits(int index);
  static int galleryWrapUnitsToIndex(TileUnits units);
  void updateThicknessValues();
  void updateOverlayColor();
  // Tests: answers the colour dialog (given the colour shown; an invalid colour cancels).
  static void setColorDialogForTesting(std::function<QColor(const QColor&)> dialog);

  ZarvoComboBox* typeCombo() const { return fType; }
  ZarvoDoubleLineEditBase* thicknessEdit() const { return fThickness; }
  ZarvoComboBox* thicknessCombo() const { return fUnits; }
  ZarvoHSliderEditWidget* opacitySlider() const { return fOpacity; }
  QToolButton* colorButton() const { return fColor; }

 public slots:
  // Switched on while tiling is on: the preview warning first.
  void onOffChangedSlot(bool on) override;
  void onTypeChanged(int index);
  void onThicknessChanged(double value);
  void onThicknessUnitsChanged(int index);
  void onOpacityChanged(int value);
  void onColorClicked();

 private:
  void change(const QString& text, const std::function<void(GDStackBundleGalleryWrap&)>& edit);

  GDStackBundleGalleryWrap* fWrap = nullptr;
  ZarvoComboBox* fType = nullptr;
  ZarvoDoubleLineEditBase* fThickness = nullptr;
  ZarvoComboBox* fUnits = nullptr;
  QToolButton* fColor = nullptr;
  ZarvoHSliderEditWidget* fOpacity = nullptr;
 protected:
  void bind(QVCoreStackBundle* bound, bool first) override;
};
