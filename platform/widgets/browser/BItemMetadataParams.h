// What a grid cell shows beside its picture (rating, colour label, flag, marks) and what a
// rating, label or flag edit on the cell sends back: one copyable record.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

// Fields in their record order; -1 or a null/empty value means "none" on a new record and
// "unchanged" when a record is merged into a cell's (mergeInto).
struct BItemMetadataParams {
  int32_t rating = -1;    // stars 0-5
  int32_t userFlag = -1;  // BrowserItemUserFlag
  QVariant label;         // colour label name (QString)
  bool layered = false;
  bool metadataFlag = false;
  bool version = false;
  bool rawPlusJpg = false;
  bool hostCatalogData = false;
  int32_t hasSettings = 0;
  QString extraText;
  bool video = false;
  QString duration;
  bool checked = true;
  bool reservedFlag1 = false;
  int32_t reservedNumber = 0;
  bool reservedFlag2 = false;
  bool cloudProxy = false;
  bool originalAvailable = false;
  bool reservedFlag3 = false;
  bool stelvoSettings = false;
  QString displayColor;
  // The photo's size after its crop (width, height).
  int32_t cropWidth = 0;
  int32_t cropHeight = 0;
  // The photo's file was not found where the catalogue has it.
  bool missing = false;

  // Back to "nothing read": rating and flag -1, no marks, no duration, no crop size; the label,
  // the texts, the check mark and the unnamed fields keep their values.
  void clear() {
    rating = -1;
    userFlag = -1;
    hasSettings = 0;
    video = false;
    layered = false;
    metadataFlag = false;
    version = false;
    rawPlusJpg = false;
    duration.clear();
    cropWidth = 0;
    cropHeight = 0;
    cloudProxy = false;
    originalAvailable = false;
    reservedFlag3 = false;
    stelvoSettings = false;
    missing = false;
  }

  // Copies into target the fields of this record that carry a value: rating and flag above -1,
  // a non-null label, non-empty texts; the marks (booleans and hasSettings) always.
  void mergeInto(BItemMetadataParams& target) const {
    if (rating >= 0) target.rating = rating;
    if (userFlag >= 0) target.userFlag = userFlag;
    if (!label.isNull()) target.label = label;
    if (!duration.isEmpty()) target.duration = duration;
    if (!extraText.isEmpty()) target.extraText = extraText;
    if (!displayColor.isEmpty()) target.displayColor = displayColor;
    target.layered = layered;
    target.metadataFlag = metadataFlag;
    target.version = version;
    target.rawPlusJpg = rawPlusJpg;
    target.hostCatalogData = hostCatalogData;
    target.hasSettings = hasSettings;
    target.video = video;
    target.checked = checked;
    target.cloudProxy = cloudProxy;
    target.originalAvailable = originalAvailable;
    target.stelvoSettings = stelvoSettings;
    target.missing = missing;
  }
};
