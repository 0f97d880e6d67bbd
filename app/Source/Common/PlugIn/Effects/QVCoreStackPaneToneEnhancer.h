// The effects column's "Tone Enhancer" pane: exposure, contrast, highlights, shadows, whites,
// blacks and clarity added to the develop's, an Auto toggle setting the automatic tone (and,
// switched off, giving back what it replaced), and the bundle's tone curves in a curves editor.
#pragma once

#include <array>

#include "QVCoreStackPaneCurvesEditing.h"

namespace Ui {
class QVCoreStackPaneToneEnhancer;
}

class QVCoreStackPaneToneEnhancer : public QVCoreStackPaneCurvesEditing {
  Q_OBJECT

 public:
  // The control table: the tone filter's sliders; the Auto toggle and the curves editor are bound
  // by hand.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneToneEnhancer(QWidget* parent = nullptr);
  ~QVCoreStackPaneToneEnhancer() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;

 protected:
  // A tone slider moved by hand ends the automatic tone: the values stay.
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;

 private:
  void onAutoButtonClicked();
  void updateAutoText();

  // Whether the automatic tone is on: the filter's "ToneEnhancerAutoAdjust", so that an undo
  // brings the toggle back with the values.
  bool autoOn() const;
  // The tone values the automatic tone replaced, while it is on.
  std::array<float, 6> mSaved{};
  Ui::QVCoreStackPaneToneEnhancer* mUi = nullptr;
};
