// The develop column's "Lens Correction" pane: the lens profile of the raw engine's lens database
// that corrects the photo (the photo's own lens found with Auto, or a maker and lens chosen), and
// the manual corrections of the raw decode (distortion, colour fringes, fall-off amount and midpoint), and the lens
// styles that remember them (one may stand for every photo of a lens). It views the tone and colour bundle, which holds
// both.
#pragma once

#include "QVCoreStackPane.h"

class QAction;
class QVCoreStackBundleColorTone;
class ZarvoMenu;
namespace Ui {
class QVCoreStackPaneLensCorrection;
}

class QVCoreStackPaneLensCorrection : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The manual corrections: four keys of the raw decode.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneLensCorrection(QWidget* parent = nullptr);
  ~QVCoreStackPaneLensCorrection() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reinitialize(_QVCoreStackPaneParams& params) override;
  int reload() override;
  bool hasBlendingOptionsButton() const override { return false; }
  bool hasDeleteButton() const override { return false; }
  // The tone pane stands for the bundle: this pane only views part of it.
  bool containsBundle(QVCoreStackBundle* bundle) override {
    Q_UNUSED(bundle);
    return false;
  }

  // What the pane shows of the photo's lens ("No Info" without one) and the makers it offers.
  QString lensInfoText() const;
  // The style popup's text and its menu (tests and the program's trace).
  QString styleText() const;
  ZarvoMenu* stylesMenu() const { return mStylesMenu; }
  // A lens style deleted takes the lens overrides that named it along.
  void forgetOverridesOfDeletedStyles();
  // The photo's key for the lens manager: its document's path, else the stack's identity.
  QString photoKey() const;

 public slots:
  // Auto, and the header's reset: the photo's own lens profile and no manual corrections, one step.
  void onResetClicked() override;
  void onLensMakerChanged(int index);
  void onLensModelChanged(int index);
  void onManualAdvWidgetExpanded(bool expanded);
  void onMatchLensButtonClicked();
  void onAboutToShowStylesMenu();
  void onAboutToHideStylesMenu();
  void onTriggeredStylesMenu(QAction* action);
  void onUpdateSelectedStyle(const QString& id, const QString& name, bool modified) override;

 protected:
  void showEvent(QShowEvent* event) override;
  // A lens style holds the profile and the four manual corrections, and the tone bundle keeps
  // the lens style's id of its own.
  QString paneStyleID() const override;
  void setPaneStyleID(const QString& id) override;
  CFDictionaryRef createStyleSettings() override;
  int applyStyleSettings(QVCoreStackBundle* target, CFDictionaryRef settings) override;
  int checkStyleSettings(CFDictionaryRef settings) override;

 private:
  void initializeLensDataControls();
  // The photo's lens: the information label, the combos' placeholder and what is enabled.
  void initializeLensInfo();
  // The combos show the profile the bundle holds.
  void updateLensDataControls();
  void loadLensModels(const QString& maker);
  // The manual section is open while manual corrections are set or no profile is chosen.
  void updateManualAdvShowHideState();
  // One step writing the profile (and, for Auto, the manual corrections back to none).
  // manual: the four corrections to write (null: leave them); styleID: the lens style they came
  // from (null: leave it).
  void writeLens(const QString& maker, const QString& model, const float* manual, const QString* styleID,
                 const QString& text);
  void updateStyleText(const QString& name, bool modified);
  // Offers to remember the chosen profile for every photo of this lens: 0, or the failing code.
  int updateUserOverrideProfile();
  QVCoreStackBundleColorTone* tone() const;

  Ui::QVCoreStackPaneLensCorrection* mUi = nullptr;
  ZarvoMenu* mStylesMenu = nullptr;
  QString mPlaceholder;
  QString mLensInfo;  // the whole text the label shows shortened
  bool mLensRefreshPending = true;
};
