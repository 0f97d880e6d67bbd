// The export dialog's "Sharpening" pane: the stored sharpening style the output is sharpened for
// ("Sharpen for", "Screen Low" for a preset without one) and, under "Manual", the amount, radius
// and threshold themselves.
#pragma once

#include "CBaseCore.h"
#include "HMExportSwitchedPane.h"

#include <string>

class HMExportSharpeningParams;
class QLabel;
class ZarvoComboBox;
class ZarvoDisclosureButton;
class ZarvoHSliderEditWidget;
class ZarvoSteppedHSliderDoubleEditWidget;

class HMExportSharpeningPane : public HMExportSwitchedPane {
  Q_OBJECT

 public:
  HMExportSharpeningPane(QWidget* parent, HMExportDlg2* dialog);
  ~HMExportSharpeningPane() override;

  QWidget* createHeader() override;
  void fillParams(HMExportParams2* params) override;
  void getParams(HMExportParams2* params) override;
  bool canExport() override { return true; }

  // The settings shown (their style chosen, "*" when they differ from it) without a signal.
  void fillParams(HMExportSharpeningParams* settings);
  void getParams(HMExportSharpeningParams* settings);
  void onReset();
  // The id of the style the box shows (empty without one).
  std::string styleGuid() const;

  ZarvoComboBox* stylesBox() const { return fStyles; }
  ZarvoDisclosureButton* manualButton() const { return fManual; }
  QWidget* slidersPane() const { return fSliders; }
  ZarvoHSliderEditWidget* amountSlider() const { return fAmount; }
  ZarvoSteppedHSliderDoubleEditWidget* radiusSlider() const { return fRadius; }
  ZarvoHSliderEditWidget* thresholdSlider() const { return fThreshold; }


 private:
  // A style chosen from the box: its values (and switch) shown, reported.
  void onStylesChanged(int index);
  // A slider moved: the style's mark follows, the change is reported.
  void onSliderChanged();
  // The row of the style, selected without a signal and marked "*" when modified.
  void setStyleControl(const std::string& guid, bool modified);
  void setStyleControlName(const QString& name, bool modified);
  void markStyle(int row, bool modified);
  // Whether settings hold the values of the listed style of that name.
  bool matchesNamedStyle(const QString& name, const HMExportSharpeningParams* settings) const;
  // Whether the shown values differ from the current style's stored ones.
  bool differsFromStyle() const;

  ZarvoComboBox* fStyles;
  ZarvoDisclosureButton* fManual;
  QWidget* fSliders;
  ZarvoHSliderEditWidget* fAmount;
  ZarvoSteppedHSliderDoubleEditWidget* fRadius;
  ZarvoHSliderEditWidget* fThreshold;
  // The style the box shows as chosen (null: none).
  QVRef<HMExportSharpeningParams> fCurrent;
};
