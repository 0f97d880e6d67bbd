// The portrait persona's pane of one face: the Skin, Face, Eyes and Mouth sections of its four
// enhancers with their switches, resets and the face tool's eye and mouth placing, and the style row.
#pragma once

#include <QMap>
#include <QMetaObject>
#include <QString>

#include <functional>

#include "QVCoreStackPane.h"

class QAction;
class QEvent;
class QVCoreStackBundlePortrait;
class QVCoreStackItem;
class ZarvoMenu;
namespace Ui {
class QVCoreStackPanePortrait;
}

class QVCoreStackPanePortrait : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the four enhancers' switches and sliders and the skin's method.
  static const char* const kCtrlsR;
  // The face tool's number for its one-shot sessions, and what it is to place.
  static constexpr int kToolFace = 33;
  enum FeatureType { kFeatureFace = 0, kFeatureEyes = 1, kFeatureMouth = 2 };

  explicit QVCoreStackPanePortrait(QWidget* parent = nullptr);
  ~QVCoreStackPanePortrait() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;
  bool hasBlendingOptionsButton() const override { return false; }
  bool hasThumbnail() const override { return true; }
  // The header shows the face's picture (the bundle's, once the persona has cut it).
  void updateThumbnail();
  void setThumbnail(const QPixmap& pixmap) override;
  QList<QVCoreStackPaneStyleEntry> createMenuMapForStyles() override;
  CFDictionaryRef createStyleFromPreset(QVNDPresetWrapper* style) override;

  // The four enhancers of the face (skin 0, eyes 1, mouth 2, face 3); null without a bundle.
  QVCoreStackItem* skinEnhancer() const;
  QVCoreStackItem* eyeEnhancer() const;
  QVCoreStackItem* mouthEnhancer() const;
  QVCoreStackItem* faceEnhancer() const;
  QVCoreStackBundlePortrait* portraitBundle() const;
  // The default style's id as the last menu found it (empty: none).
  const QString& autoStyleID() const { return mAutoStyleID; }
  // The line shown while the retouching engine is missing (empty when it is there).
  QString notice() const;
  ZarvoMenu* menu() const { return mStylesMenu; }

 public slots:
  void slider_valueChanged(int value) override;
  void slider_valueChanging(int value) override;
  void checkbox_StateChanged(int state) override;
  void onAutoStyleButton();
  void setAutoStyleButton();
  void onSkinCheckBox();
  void onMethodComboBox(int index);
  void enableSkinControls();
  void showSkinControls();
  void onViewMaskButton();
  void onSkinResetButton();
  void onFaceCheckBox();
  void enableFaceControls();
  void onFaceResetButton();
  void onEyesCheckBox();
  void enableEyeControls();
  void onEyesResetButton();
  void onMouthCheckBox();
  void enableMouthControls();
  void onMouthResetButton();
  void onEyeToolButtonClicked(bool checked);
  void onMouthToolButtonClicked(bool checked);
  void onToolButtonClicked(bool checked, int type);
  void onClearOneShotToolSession();
  void onResetClicked() override;
  void onUpdateSelectedStyle(const QString& id, const QString& name, bool modified) override;
  void onStyleUpdateButtonTextIfModified(QVCoreStackPaneItemDesc* desc) override;
  void onAboutToShowStylesMenu();
  void onAboutToHideStylesMenu();
  void onHoveredStylesMenu(QAction* action);
  void onTriggeredStylesMenu(QAction* action);
  QAction* findNextEnabledAction(QAction* action);
  QAction* findPrevEnabledAction(QAction* action);
  void onSkinColorRangeSliderPressed();
  void onSkinColorRangeSliderReleased();
  void onDetailsExpandedChanged(bool expanded);
  void setAutoDefault(bool on);

 protected:
  void showEvent(QShowEvent* event) override;
  void createInfoUndo(CFDictionaryRef& outInfo) override;
  // A style loads over the face's settings but never over where the face is.
  int applyStyleSettings(QVCoreStackBundle* target, CFDictionaryRef settings) override;
  using QVCoreStackPane::comboBoxChanged;
  void comboBoxChanged(QVCoreStackPaneItemDesc* desc) override;

 private:
  // A section's reset as one step (nothing when the section is already reset).
  void resetFilter(QVCoreStackItem* enhancer);
  void updateStyleText(const QString& name, bool modified);
  // The face tool added a feature (its own step): the pane shown again, and the session over
  // once every feature of the kind is placed.
  void onFeaturesAdded();
  void setShowSkin(bool on);
  // Runs a step of the base with the skin preview off, so that no record holds it.
  void withoutSkinPreview(const std::function<void()>& step);
  bool param(QVCoreStackItem* item, const char* key) const;

  Ui::QVCoreStackPanePortrait* mUi = nullptr;
  // While the face tool places this face's eyes or mouth: what is placed.
  int mPlaceType = kFeatureFace;
  ZarvoMenu* mStylesMenu = nullptr;
  QString mSelectedStyleID;
  QString mAutoStyleID;
  bool mDetailsExpanded = false;
  QMap<bool, QString> mAutoTexts;
  // The emitter's, while a one-shot face-tool session of this pane runs.
  QList<QMetaObject::Connection> mToolConnections;
};
