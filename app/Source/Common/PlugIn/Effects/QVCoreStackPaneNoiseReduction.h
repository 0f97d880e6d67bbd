// The effects column's "Noise Reduction" pane: how much luminance and colour noise is smoothed and
// how much detail is kept, limited to a tonal or colour range ("Custom": a colour picked on the
// photo with the dropper, one step); Alt held while the luminance or detail is dragged shows the
// luminance alone or the edges kept.
#pragma once

#include <QList>
#include <QMetaObject>

#include "QVCoreStackPane.h"

class QVCoreStackBundleNoiseReduction;
class QVCoreStackCmdBundleChange;

namespace Ui {
class QVCoreStackPaneNoiseReduction;
}

class QVCoreStackPaneNoiseReduction : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the filter's three amounts, the style row, and the blending options' Apply
  // To and range.
  static const char* const kCtrlsR;
  // The Apply To entry of a colour picked with the dropper (not translated), and the entry for the
  // whole photo, found by these texts.
  static const char* const kCustomStr;
  static const char* const kAllStr;
  // The Apply To value of the custom colour.
  static constexpr int kApplyCustomColor = 13;

  explicit QVCoreStackPaneNoiseReduction(QWidget* parent = nullptr);
  ~QVCoreStackPaneNoiseReduction() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  // A record without a bundle leaves the pane as it is.
  int reinitialize(_QVCoreStackPaneParams& params) override;
  int reload() override;
  bool hasBlendingOptionsButton() const override { return false; }

  // Adds the "Custom" entry at the end when add and it is missing; removes it when not add.
  virtual void addCustomBlendingApplyOption(bool add);
  // The range slider and the "Custom" entry in line with an Apply To entry index: "All" disables
  // the range; the custom colour's index makes "Custom" current (with the list's signals blocked,
  // so it is no step of its own).
  void updateRange(int index);

 protected:
  // Alt held while the luminance or detail slider changes shows its inspection view.
  void sliderValueChanging(QVCoreStackPaneItemDesc* desc) override;

 private slots:
  void onBlendDropperButtonClicked(bool checked);
  void blendDropperChanging(const QVColor& color);
  void blendDropperChanged(const QVColor& color);
  void oneShotToolSessionComplete();
  void onApplyToComboBoxCurrentIndexChanged(int index);
  void onLuminanceSliderReleased();
  void onDetailSliderReleased();

 private:
  // The trace's line of the Apply To shown (test tooling): "pane: apply to TEXT".
  void traceApplyTo() const;

  Ui::QVCoreStackPaneNoiseReduction* mUi = nullptr;
  // The pick's step: opened by its first colour, pushed by its release.
  QVCoreStackCmdBundleChange* mDropperCommand = nullptr;
  bool mPicking = false;
  QVCoreStackBundleNoiseReduction* mNoise = nullptr;
  QList<QMetaObject::Connection> mDropperConnections;
};
