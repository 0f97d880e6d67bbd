/*
 * Fills a combo box with gradient-position presets and finds the entry that matches given values.
 * The key list drives it: each key leads to a swatch and a data file under the resource prefix,
 * and the values read from the file are stored as the entry's item data. Lookup compares against
 * that item data, so it works between populating and releasing. The methods without a box argument
 * pass the box of the derived pane to the ones that take it.
 */
#include "QVCoreStackPanePositionData.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include "QVCoreStackPanePresetFile.h"
#include "QVUtilsDictionary.h"
#include "QVWidgets.h"
#include "ZarvoComboBox.h"

const char* const QVCoreStackPanePositionData::kPositionResourceUrlPrefix = "PhotoFilterPresets";

namespace {
// The keys in the combo box's order; each is its data file's base name and, translated, its text.
const char* const kPositionKeys[] = {
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "All"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Bottom Half Fast"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Bottom Half Slow"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Bottom Third Fast"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Bottom Third Slow"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Bottom Two Thirds Fast"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Bottom Two Thirds Slow"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Left Half Fast"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Left Half Slow"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Left Third Fast"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Left Third Slow"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Left Two Thirds Fast"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Left Two Thirds Slow"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Right Half Fast"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Right Half Slow"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Right Third Fast"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Right Third Slow"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Right Two Thirds Fast"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Right Two Thirds Slow"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Top Half Fast"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Top Half Slow"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Top Third Fast"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Top Third Slow"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Top Two Thirds Fast"),
    QT_TRANSLATE_NOOP("QVCoreStackPanePositionData", "Top Two Thirds Slow"),
};
}  // namespace

// The list is built on the first call and then kept, so the names stay in the language that was
// active at that moment. The translation context has to match the one in the key table, or the
// lookup falls back to the English key.
const QVCoreStackPanePositionData::KeyToDisplayName& QVCoreStackPanePositionData::kPositionKeyToDisplayNameMap() {
  static const KeyToDisplayName map = [] {
    KeyToDisplayName out;
    for (const char* key : kPositionKeys) {
      out.append({QString::fromLatin1(key), QCoreApplication::translate("QVCoreStackPanePositionData", key)});
    }
    return out;
  }();
  return map;
}

QVCoreStackPanePositionData::~QVCoreStackPanePositionData() = default;

QString QVCoreStackPanePositionData::resourceUrlPrefix() const { return QString::fromLatin1(kPositionResourceUrlPrefix); }

const QVCoreStackPanePositionData::KeyToDisplayName& QVCoreStackPanePositionData::positionKeyToDisplayNameMap() const {
  return kPositionKeyToDisplayNameMap();
}

void QVCoreStackPanePositionData::populateComboBoxPositionData() { populatePositionComboBox(positionComboBox()); }

void QVCoreStackPanePositionData::releaseComboBoxPositionData() { releasePositionComboBox(positionComboBox()); }

int QVCoreStackPanePositionData::indexOfPositionData(const PositionData& data) const {
  return indexOfPositionData(positionComboBox(), data);
}

void QVCoreStackPanePositionData::populatePositionComboBox(ZarvoComboBox* box) const {
  if (!box) return;
  // Blocks the box's signals until the method returns, so clearing, filling and selecting entry 0
  // do not look like a user's choice to connected slots.
  const QSignalBlocker quiet(box);
  box->clear();
  const KeyToDisplayName& names = positionKeyToDisplayNameMap();
  box->setMaxVisibleItems(static_cast<int>(names.size()));
  box->setIconSize(QSize(16, 16));
  const QString prefix = resourceUrlPrefix();
  for (const auto& [key, name] : names) {
    PositionData data;
    // A skipped preset leaves no gap, so a box index is not an index into the key list: if "Bottom
    // Half Fast" fails, "Bottom Half Slow" takes index 1.
    if (!readPreset(QVCoreStackPanePresetFile::dataPath(prefix, key), &data)) continue;
    box->addItem(QVWidgetsLoadIcon(QVCoreStackPanePresetFile::swatchPath(prefix, key)), name,
                 QVariant::fromValue(data));
  }
  box->adjustMinimumViewWidth();
  if (box->count() > 0) box->setCurrentIndex(0);
}

// The output is zeroed first, so a false return leaves zeros and not old values. Distance and
// transition are stored as whole percent: 45 in the file becomes 0.45, while the angle is taken
// unchanged.
bool QVCoreStackPanePositionData::readPreset(const QString& path, PositionData* out) {
  *out = PositionData{};
  CFDictionaryRef dict = QVCoreStackPanePresetFile::createDictionary(path);
  if (!dict) return false;
  out->angle = QVUtilsCFDictionaryGetValueInt(dict, CFSTR("angle"));
  out->distance = static_cast<float>(QVUtilsCFDictionaryGetValueInt(dict, CFSTR("distance"))) / 100.0f;
  out->transition = static_cast<float>(QVUtilsCFDictionaryGetValueInt(dict, CFSTR("transition"))) / 100.0f;
  CFRelease(dict);
  return true;
}

// Released entries hold an invalid variant, which indexOfPositionData() reads as all zeros. Until
// the box is filled again, a search for zeros gives 0 and a search for other values gives -1.
void QVCoreStackPanePositionData::releasePositionComboBox(ZarvoComboBox* box) {
  if (!box) return;
  for (int i = 0; i < box->count(); ++i) box->setItemData(i, QVariant());
}

// The exact float comparison suits values that came from these entries; a fraction that differs in
// its last bit is not found. With equal entries the lowest index wins, and a null or empty box
// gives -1.
int QVCoreStackPanePositionData::indexOfPositionData(const ZarvoComboBox* box, const PositionData& data) {
  if (!box) return -1;
  for (int i = 0; i < box->count(); ++i) {
    const QVariant value = box->itemData(i);
    const PositionData entry = value.canConvert<PositionData>() ? value.value<PositionData>() : PositionData{};
    if (entry.angle == data.angle && entry.distance == data.distance && entry.transition == data.transition) return i;
  }
  return -1;
}
