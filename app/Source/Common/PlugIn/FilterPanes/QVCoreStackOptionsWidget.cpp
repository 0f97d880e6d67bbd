// The masking and blending options' control table.
#include "QVCoreStackOptionsWidget.h"

const char* const QVCoreStackOptionsWidget::kCtrlsR = R"([
  {"widget": "blendingOptionsOpacitySlider", "label": "blendingOptionsOpacityLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsOpacity", "item_type": "sliderFloat", "range": "Automatic"},
  {"widget": "blendingOptionsBlendingComboBox", "label": "blendingOptionsBlendingTypeLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsBlendMode", "item_type": "blendModeCombo"},
  {"widget": "blendingOptionsApplyToComboBox", "label": "blendingOptionsApplyToLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsApplyType", "item_type": "combo"},
  {"widget": "blendingOptionsRangeSlider", "label": "blendingOptionsRangeLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsApplyRange", "item_type": "sliderFloat", "range": "Automatic"},
  {"widget": "blendingOptionsHighlightsSlider", "label": "blendingOptionsHighlightsLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsProtectHighlights", "item_type": "sliderInt", "range": "Automatic"},
  {"widget": "blendingOptionsShadowsSlider", "label": "blendingOptionsShadowsLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsProtectShadows", "item_type": "sliderInt", "range": "Automatic"},
  {"widget": "blendingOptionsSkinSlider", "label": "blendingOptionsSkinLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsProtectSkin", "item_type": "sliderFloat", "range": "Automatic"}
])";

QVCoreStackOptionsWidget::QVCoreStackOptionsWidget(QWidget* parent) : QWidget(parent) {}
QVCoreStackOptionsWidget::~QVCoreStackOptionsWidget() = default;
