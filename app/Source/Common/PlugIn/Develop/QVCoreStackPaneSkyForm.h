// The sky pane's form: the rows of the sky (picture, position, appearance), the foreground's
// lighting and the reflection, their object names as the pane's control table names them.
#pragma once

#include <QString>

// Gives the pane direct pointers to its layout and controls, which setupUi creates in one pass.
// Only pointers are held, so forward declarations are enough here, and code that calls into a
// control must include that control's own header.
class QComboBox;
class QFormLayout;
class QToolButton;
class QWidget;
class ZarvoButton;
class ZarvoCheckBox;
class ZarvoComboBox;
class ZarvoDropperToolButton;
class ZarvoGradientHSliderEditWidget;
class ZarvoGradientSteppedHSliderEditWidget;
class ZarvoHSliderEditWidget;
class ZarvoLabel;
class ZarvoResetToolButton;
class ZarvoToolButtonGroup;

// The pointers are null until setupUi has run. The form owns none of the widgets: they belong to
// the pane or to a row inside it, so deleting the form leaves them in place, and the pointers must
// not be used once the pane is gone.
class QVCoreStackPaneSkyForm {
 public:
  // Builds the rows into the pane (its layout, a form layout).
  void setupUi(QWidget* pane);

  // Kept so that the pane can still add or find rows after the form is built.
  QFormLayout* layout = nullptr;
  ZarvoToolButtonGroup* styleGroupWidget = nullptr;
  ZarvoButton* btnImport = nullptr;
  ZarvoResetToolButton* skyResetButton = nullptr;
  ZarvoLabel* categoryLabel = nullptr;
  ZarvoComboBox* categoryComboBox = nullptr;
  ZarvoLabel* textureLabel = nullptr;
  ZarvoComboBox* textureComboBox = nullptr;
  QToolButton* flipHorizontalButton = nullptr;
  ZarvoLabel* methodLabel = nullptr;
  ZarvoComboBox* methodComboBox = nullptr;
  ZarvoHSliderEditWidget* shiftHorizonSlider = nullptr;
  ZarvoHSliderEditWidget* opacitySlider = nullptr;
  // The fade and shift edges are the two sliders whose range, -100 to 100, is set by setupUi
  // itself.
  ZarvoHSliderEditWidget* fadeEdgeSlider = nullptr;
  ZarvoHSliderEditWidget* shiftEdgeSlider = nullptr;
  ZarvoHSliderEditWidget* scaleSlider = nullptr;
  ZarvoHSliderEditWidget* levelSlider = nullptr;
  ZarvoGradientSteppedHSliderEditWidget* warmthSlider = nullptr;
  ZarvoGradientSteppedHSliderEditWidget* brightnessSlider = nullptr;
  ZarvoGradientHSliderEditWidget* hazeSlider = nullptr;
  ZarvoHSliderEditWidget* blurAmountSlider = nullptr;
  ZarvoHSliderEditWidget* blurAngleSlider = nullptr;
  ZarvoResetToolButton* foregroundResetButton = nullptr;
  ZarvoCheckBox* cbLighting = nullptr;
  ZarvoLabel* lightingModelLabel = nullptr;
  ZarvoComboBox* lightingModeComboBox = nullptr;
  ZarvoDropperToolButton* lightingColorDropper = nullptr;
  // A plain button of fixed size beside the dropper.
  QToolButton* lightingColorPicker = nullptr;
  ZarvoHSliderEditWidget* lightingAmountSlider = nullptr;
  ZarvoHSliderEditWidget* lightingEdgesSlider = nullptr;
  ZarvoHSliderEditWidget* lightingDistanceSlider = nullptr;
  ZarvoCheckBox* cbReflection = nullptr;
  ZarvoLabel* reflectionModelLabel = nullptr;
  ZarvoComboBox* reflectionModeComboBox = nullptr;
  ZarvoHSliderEditWidget* reflectionAmountSlider = nullptr;
  ZarvoHSliderEditWidget* reflectionShiftSlider = nullptr;
};
