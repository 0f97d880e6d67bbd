// The develop column's "Details" pane: raw sharpening (amount and threshold) and classic noise
// reduction (luminance and colour, each with its detail radius) of the photo's raw decode, which
// the tone and colour bundle holds, and the layer's AI noise reduction and deblur, each turned on
// or off by a run that is one step; its reset puts back those keys and the AI noise reduction.
#pragma once

#include "QVCoreStackPane.h"

class PCUndoCmdDenoiseAI;
class QCheckBox;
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

  explicit QVCoreStackPaneDetails(QWidget* parent = nullptr);
  ~QVCoreStackPaneDetails() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reinitialize(_QVCoreStackPaneParams& params) override;
  // The controls read the bundles again, the AI checks the layer's AI noise-reduction bundle.
  int reload() override;

  // An AI noise-reduction run: begun with the bundle's and the details' settings before, ended
  // accepted (the settings after, one step pushed) or not (the settings before put back, no step).
  void beginDenoiseAI(QVCoreStackBundle* denoise);
  void endDenoiseAI(bool accepted);
  // A run with the AI checks' choice: the bundle made on demand, its models set (the noise
  // reduction's by the preference's default style), the chroma data rebuilt under progress.
  void runDenoiseAI();
  bool hasBlendingOptionsButton() const override { return false; }
  bool hasDeleteButton() const override { return false; }
  // The tone pane stands for the bundle: this pane only views its details.
  bool containsBundle(QVCoreStackBundle* bundle) override {
    Q_UNUSED(bundle);
    return false;
  }

 public slots:
  void onResetClicked() override;
  // A slider let go: a preview of the details (Alt held while it moved) ends and the photo is
  // drawn again without it.
  void onSliderReleased();

 protected:
  // "Remove Hot Pixels" changed: the stack controller decodes the photo the new way.
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;
  // While a slider moves with Alt held the view shows what it works on: luminance (sharpening and
  // luminance noise), the chroma (colour noise) or the edge mask (threshold).
  void sliderValueChanging(QVCoreStackPaneItemDesc* desc) override;

 private:
  // "Remove Hot Pixels" is offered where the stack controller can mend hot photosites (raws).
  void showHotPixels();

  void makeDenoiseChecks();
  void showDenoiseChecks();
  void watchUndo();
  QVCoreStackBundle* denoiseAIBundle() const;

  Ui::QVCoreStackPaneDetails* mUi = nullptr;
  QMetaObject::Connection fUndoWatch;
  QCheckBox* fDenoiseAI = nullptr;
  QCheckBox* fDeblurAI = nullptr;
  PCUndoCmdDenoiseAI* fDenoiseRun = nullptr;
  QVCoreStackBundle* fDenoiseRunBundle = nullptr;
};
