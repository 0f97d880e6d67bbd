// The develop column's "Tone & Color" pane: exposure and the tone ranges, structure, haze, white
// balance (presets, relative or Kelvin temperature and tint, automatic colour), saturation,
// vibrance, purity and the camera profile of the photo's tone and colour bundle.
#pragma once

#include <QMap>
#include <QPointer>

#include <QString>
#include <array>

#include "QVCoreStackPane.h"

class IQVSliderWidget;
class PCEmitter;
class QAbstractButton;
class QShortcut;
class QVShortcutSliderEventFilter;
class QVCoreStackBundleColorTone;
class QVCoreStackCmdBundleChange;
class ZarvoButton;
namespace Ui {
class QVCoreStackPaneColorTone;
}

// The camera-profile name of the scene-linear rendering.
extern const QString kLinearRawProfile;

class QVCoreStackPaneColorTone : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: 19 entries, bound in this order.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneColorTone(QWidget* parent = nullptr);
  ~QVCoreStackPaneColorTone() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reinitialize(_QVCoreStackPaneParams& params) override;
  int reload() override;
  bool hasBlendingOptionsButton() const override { return false; }
  bool hasDeleteButton() const override { return false; }

  QVCoreStackBundleColorTone* colorTone() const { return mColorTone; }

 public slots:
  void onAutoColorButtonClicked();
  void onKelvinButtonClicked();
  void aboutToShowWBPopup();
  // The camera-profile list's popup: "Import..." carries the profile in force.
  void aboutToShowCameraProfilePopup();
  // The grey dropper: a one-use centre-point session of the edit module's tool controller; a
  // press on the photo sets a custom white from that point (one step for the press).
  void onGrayDropperClickedSlot();
  void centerPointChanging(float x, float y);
  void centerPointChanged(float x, float y);
  void oneShotToolSessionComplete();
  // "Manual", "AI Auto" (tone from the photo's histogram) and "AI Match" (tone that matches its
  // embedded preview), one step a choice; "Manual" brings back the values of before.
  void onAutoToneSelected(QAbstractButton* button);
  // The "Auto" fade: how much of the automatic tone is applied (0-100 %); a drag is one step
  // ("Auto Tone - Fade"), a double click on its label brings 100 back as one step.
  void onAutoToneFadeSliderChanging(int value);
  void onAutoToneFadeSliderChanged(int value);
  void onAutoToneFadeSliderDoubleClicked();
  // A develop-slider shortcut fired: the slider takes the keyboard ("%1 Activated" is shown over
  // the photo) until Escape, Return or the focus moving elsewhere.
  void notifyAndActivateSlider(IQVSliderWidget* slider, QShortcut* shortcut);

 protected:
  void itemDescSetupInfo(QVCoreStackPaneItemDesc* desc) override;
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;
  void comboBoxDidHighlight(QVCoreStackPaneItemDesc* desc, int value) override;
  void comboBoxChanged(QVCoreStackPaneItemDesc* desc) override;
  // "Import..." chosen in the camera-profile list: the import, then one step for the new
  // profile, or none (and the profile in force again) when it is cancelled or refused.
  void comboBoxChanged(QComboBox* combo) override;
  using QVCoreStackPane::comboBoxChanged;
  using QVCoreStackPane::comboBoxDidHighlight;

 private:
  void initializeSliders();
  void setupExposureDefaults();
  // The temperature and tint sliders' key, scale and stops for the bundle's white-balance mode.
  void setupTemperatureDefaults();
  void setupTintDefaults();
  void initializeMembers();
  void populateCameraProfilesCombo();
  // Asks for an ICC file and copies it into the folder of imported profiles: its file name, or
  // empty when cancelled or refused (the refusal shown in a box).
  QString importCustomProfile();
  void showHideCameraProfile();
  // Automatic colour on: the white balance before it is saved and the grey-world preset chosen;
  // off: the saved white balance back.
  void doAutoColor(bool on);
  // Whether the white balance has left its preset (a grey point was picked).
  bool whiteBalanceIsCustom() const;
  bool isWhiteBalanceSlider(const QVCoreStackPaneItemDesc* desc) const;

  Ui::QVCoreStackPaneColorTone* mUi = nullptr;
  QVCoreStackBundleColorTone* mColorTone = nullptr;
  bool mWhiteBalanceSaved = false;
  int mSavedWhiteBalance = 0;
  float mSavedTemperature = 0.0f;
  float mSavedTint = 0.0f;
  bool mPopupCustomWB = false;
  float mPopupTemperature = 0.0f;
  float mPopupTint = 0.0f;
  QString mLinearRawText;
  QString mImportText;
  QString mProfileInForce;  // the bundle's camera profile at the last reload or popup
  QMap<bool, QString> mAutoColorTexts;
  // The live change under way (the grey point's press, a fade drag) until its commit.
  QVCoreStackCmdBundleChange* mLiveChange = nullptr;
  bool mManualToneSaved = false;
  std::array<float, 7> mManualTone{};  // blacks, whites, exposure, contrast, shadows, midtones, highlights
  // Reads or writes the seven tone values in their order.
  std::array<float, 7> toneValues() const;
  void setToneValues(const std::array<float, 7>& values);
  // The photo's automatic tone of a mode (1 "AI Auto", 2 "AI Match") at the bundle's fade: each
  // of the seven values times the fade (0 leaves the tone neutral, 1 is the whole estimate). 0 or
  // the estimate's code.
  int fadedAutoTone(int mode, std::array<float, 7>& values) const;
  bool isToneSlider(const QVCoreStackPaneItemDesc* desc) const;
  // The edit module's eleven slider shortcuts, connected once per signal hub.
  void connectSliderShortcuts();
  QPointer<PCEmitter> mShortcutHub;
  QPointer<QVShortcutSliderEventFilter> mSliderFilter;  // owned while a slider has the keyboard
};
