// The develop column's "Details" pane: the method row (Classic, the AI noise reduction, the AI
// deblur or both); Classic's raw sharpening and noise reduction of the tone bundle's raw decode;
// the AI page's model, luminance (with its automatic amount), detail, colour, deblur and micro
// sharpening of the layer's AI noise-reduction bundle, locked and unlocked by Adjust and Apply.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include <functional>

#include "QVCoreStackPane.h"

class PCUndoCmdDenoiseAI;
class QVCoreStackBundle;
class QVCoreStackBundleColorTone;
namespace Ui {
class QVCoreStackPaneDetails;
}

class QVCoreStackPaneDetails : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The classic control table: the eight keys of the tone bundle's details.
  static const char* const kCtrlsR;
  // The AI control table: the five amounts of the AI noise-reduction bundle's filter.
  static const char* const kCtrlsAI;
  // The luminance amount the automatic luminance sets.
  static constexpr float kAutoLumaAmount = 0.6f;

  explicit QVCoreStackPaneDetails(QWidget* parent = nullptr);
  ~QVCoreStackPaneDetails() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reinitialize(_QVCoreStackPaneParams& params) override;
  // The controls read both bundles again; the method row, the page, the lock button, the
  // automatic luminance and the model follow the AI bundle.
  int reload() override;

  // A change of the AI bundle as one step: begun with the bundle's and the details' settings
  // before, ended accepted (the settings after, one step pushed when anything changed) or not
  // (the settings before put back, no step).
  void beginDenoiseAI(QVCoreStackBundle* denoise);
  void endDenoiseAI(bool accepted);
  bool hasBlendingOptionsButton() const override { return false; }
  bool hasDeleteButton() const override { return false; }
  // The tone pane stands for the tone bundle; this pane answers for the AI bundle.
  bool containsBundle(QVCoreStackBundle* bundle) override;
  // The layer's AI noise-reduction bundle, or null.
  QVCoreStackBundle* denoiseAIBundle() const;

 public slots:
  void onResetClicked() override;
  // A slider let go: a preview of the details (Alt held while it moved) ends and the photo is
  // drawn again without it.
  void onSliderReleased();
  // 0 Classic (the AI bundle off), 1 the AI noise reduction, 2 the AI deblur, 3 both: each the
  // method's defaults, unlocked for adjusting; one step.
  void onDetailsMethodClicked(int id);
  // "Apply" locks the AI amounts, "Adjust" unlocks them; one step.
  void onDetailsAIAdjustClicked();
  // The automatic luminance on (the amount before it kept) or off (that amount back); one step.
  void onDenoiseAutoClicked();
  // The noise reduction's model of the combo's item; one step.
  void onDenoiseModelChanged(int index);

 protected:
  // "Remove Hot Pixels" changed: the stack controller decodes the photo the new way.
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;
  // While a slider moves with Alt held the view shows what it works on: luminance (sharpening and
  // luminance noise), the chroma (colour noise) or the edge mask (threshold).
  void sliderValueChanging(QVCoreStackPaneItemDesc* desc) override;
  // The AI amounts' snapshots and steps are the AI bundle's; the luminance moved by hand ends the
  // automatic luminance in the same step.
  void itemDescSetupInfo(QVCoreStackPaneItemDesc* desc) override;
  void handleUndoRedo(QVCoreStackPaneItemDesc* desc) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // "Remove Hot Pixels" is offered where the stack controller can mend hot photosites (raws).
  void showHotPixels();
  // The method buttons and "Auto" as wide as their captions.
  void fitButtons();
  void showDenoiseAI();
  void watchUndo();
  // The AI bundle, made when the layer has none; its amounts bound to the AI sliders.
  QVCoreStackBundle* makeDenoiseAIBundle();
  void bindDenoiseAI(QVCoreStackBundle* denoise);
  bool isDenoiseAIRecord(const QVCoreStackPaneItemDesc* desc) const;
  // One step of the AI bundle from its settings before to its settings now (value text: name,
  // value); false (no step) when nothing changed.
  bool pushDenoiseAIStep(CFDictionaryRef before, const QString& name, const QString& value);
  // One step of a change of the AI bundle's filter (value text: name, value).
  void recordDenoiseAIChange(const std::function<void(QVCoreStackBundle*)>& change, const QString& name,
                             const QString& value);

  Ui::QVCoreStackPaneDetails* mUi = nullptr;
  QMetaObject::Connection fUndoWatch;
  PCUndoCmdDenoiseAI* fDenoiseRun = nullptr;
  QVCoreStackBundle* fDenoiseRunBundle = nullptr;
  QVCoreStackBundle* fBoundDenoise = nullptr;
  bool fSavedLumaValid = false;
  float fSavedLuma = 1.0f;
};
