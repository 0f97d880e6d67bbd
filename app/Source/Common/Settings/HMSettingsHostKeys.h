// The key table of the crop tool's remembered preset and the display choices (cached keys);
// the host application options, the fill layer and the accent colour are read with the state
// keys, the stored forms and the direct keys.
#pragma once

// Rows as in HMSettingsKeys.h. Unit keys hold the outside unit codes: density 1 per inch,
// 2 per centimetre; crop dimensions 100 pixels, 200 inches, 300 cm, 350 mm, 400 percent.
#define HM_SETTINGS_HOST_KEYS(X)                                                                                       \
  X(Int, cropResolutionsUnits, CropResolutionUnits, "LegacyCropResolutionUnits",                                       \
    HMSettingsCropResolutionUnitsDefault(), HM_RW)                                                                     \
  X(Int, cropDimensionUnits, CropDimensionUnits, "LegacyCropDimensionUnits", QVariant(100), HM_RW)                     \
  X(String, cropCurrentPresetCategory, CropCurrentPresetCategory, "LegacyCropCurrentPresetCategory",                   \
    QVariant(QString()), HM_RW)                                                                                        \
  X(String, cropCurrentPresetName, CropCurrentPresetName, "LegacyCropCurrentPresetName", QVariant(QString()), HM_RW)   \
  X(Double, cropCurrentPresetWidth, CropCurrentPresetWidth, "LegacyCropCurrentWidth", QVariant(0.0), HM_RW)            \
  X(Double, cropCurrentPresetHeight, CropCurrentPresetHeight, "LegacyCropCurrentHeight", QVariant(0.0), HM_RW)         \
  X(Int, cropCurrenPresetDimUnits, CropCurrentPresetDimUnits, "LegacyCropCurrentDimensionUnits", QVariant(100), HM_RW) \
  X(String, cropCurrentPresetCategoryV2, CropCurrentPresetCategoryV2, "CropCurrentPresetCategoryV2",                   \
    QVariant(QStringLiteral("Freeform")), HM_RW)                                                                       \
  X(String, cropCurrentPresetNameV2, CropCurrentPresetNameV2, "CropCurrentPresetNameV2",                               \
    QVariant(QStringLiteral("Freeform")), HM_RW)                                                                       \
  X(Double, cropCurrentPresetWidthV2, CropCurrentPresetWidthV2, "CropCurrentWidthV2", QVariant(0.0), HM_RW)            \
  X(Double, cropCurrentPresetHeightV2, CropCurrentPresetHeightV2, "CropCurrentHeightV2", QVariant(0.0), HM_RW)         \
  X(Color, previewBackgroundColor, PreviewBackgroundColor, "PreviewBackgroundColor",                                   \
    HMSettingsPreviewBackgroundDefault(), HM_RW)                                                                       \
  X(Int, fontSizeOption, FontSizeOption, "FontSize", QVariant(0), HM_RW)                                               \
  X(Bool, enableCompatibilityMode, EnableCompatibilityMode, "EnableCompatibilityMode", QVariant(false), HM_RW)         \
  X(String, dedurIviImageSize, DedurIviImageSize, "DedurIviImagesize", QVariant(QStringLiteral("Standard")), HM_RW)
