// The toning-preset combo of the effects panes: the two built-in preset lists, reading a preset
// file, filling, searching and releasing the combo.
#include "QVCoreStackPaneColorData.h"

#include <CoreFoundation/CoreFoundation.h>

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QSignalBlocker>

#include "QVLog.h"
#include "QVQtCF.h"
#include "QVWidgets.h"
#include "ZarvoComboBox.h"

// Outside any namespace, as the resource's initialiser is declared there.
static void InitColorPresetResources() {
  // The static's initialiser runs on the first call alone. It has to run before a ":/" path of the
  // presets is opened, since Q_INIT_RESOURCE is what makes sure a resource linked in from a static
  // library is registered.
  static const bool once = [] {
    Q_INIT_RESOURCE(ColorPresets);
    return true;
  }();
  (void)once;
}

namespace {

// A preset file is a small property list; anything larger is not one.
constexpr qsizetype kMaxPresetBytes = 64 * 1024;

// A key that is missing or holds something other than a number reads as 0, so an incomplete preset
// still loads. The value is borrowed from the dictionary and must not be released; the key string
// is owned here and freed by its Ref.
int IntValue(CFDictionaryRef dict, const char* key) {
  QVQtCF::Ref<CFStringRef> cfKey(CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8));
  const void* value = CFDictionaryGetValue(dict, cfKey.get());
  int result = 0;
  if (value && CFGetTypeID(value) == CFNumberGetTypeID()) CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberIntType, &result);
  return result;
}

// The colour is set on both paths: a missing or mistyped record gives the default colour, so
// nothing of the colour's earlier value is left over.
void ReadColor(CFDictionaryRef dict, const char* key, QVColor& color) {
  QVQtCF::Ref<CFStringRef> cfKey(CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8));
  const void* value = CFDictionaryGetValue(dict, cfKey.get());
  if (value && CFGetTypeID(value) == CFDictionaryGetTypeID()) {
    // The colour only reads the record.
    color.initWithPresetData(static_cast<CFMutableDictionaryRef>(const_cast<void*>(value)));
  } else {
    color.setRgb(QVColor::kDefaultR, QVColor::kDefaultG, QVColor::kDefaultB, QVColor::kDefaultAlpha);
  }
}

// The untranslated key is kept beside the translated name because the key also builds the resource
// paths; a translated key would miss its files.
QVCoreStackPaneColorData::KeyToDisplayNameMap MakeMap(std::initializer_list<const char*> keys) {
  QVCoreStackPaneColorData::KeyToDisplayNameMap map;
  for (const char* key : keys)
    map.append({QString::fromUtf8(key), QCoreApplication::translate("QVCoreStackPaneColorData", key)});
  return map;
}

}  // namespace

const QString QVCoreStackPaneColorData::kColorResourceUrlPrefix = QStringLiteral("AntiqueStylePresets");
const QString QVCoreStackPaneColorData::kBWTonerTypeResourceUrlPrefix = QStringLiteral("BWTonerStylePresets");

// Built once, on the first call, so the display names stay in the language installed at that
// moment. A translator installed later does not change them.
const QVCoreStackPaneColorData::KeyToDisplayNameMap& QVCoreStackPaneColorData::kColorKeyToDisplayNameMap() {
  static const KeyToDisplayNameMap map =
      MakeMap({QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Athens"), QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Berlin"),
               QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Cairo"), QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Delhi"),
               QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Istanbul"), QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Kiev"),
               QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "London"), QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Marseille"),
               QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Moscow"), QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "New York"),
               QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Paris"), QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Stockholm"),
               QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Yalta")});
  return map;
}

// Same rule as the colour list. "None" is an ordinary preset here: its values are read from
// ":/BWTonerStylePresets/None.QVEffects" like those of the others.
const QVCoreStackPaneColorData::KeyToDisplayNameMap& QVCoreStackPaneColorData::kBWToneTypeKeyToDisplayNameMap() {
  static const KeyToDisplayNameMap map = MakeMap({
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "None"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Antique Ambrotype"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Antique Grayed"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Antique Lavender Cream"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Antique Yellow"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Black Tea 1"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Black Tea 2"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Black Tea 3"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Coffee 1"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Coffee 2"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Coffee 3"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Copper 1"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Copper 2"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Copper 3"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Cyanotype 1"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Cyanotype 2"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Cyanotype 3"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Gold & Iron Blue"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Gold & Selenium"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Gold"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Iron Blue 1"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Iron Blue 2"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Iron Blue 3"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Iron Blue 4"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Selenium 1"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Selenium 2"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Selenium 3"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Sepia 1"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Sepia 2"),
      QT_TRANSLATE_NOOP("QVCoreStackPaneColorData", "Sepia 3"),
  });
  return map;
}

// The key goes in as it is, spaces included: "AntiqueStylePresets" and "New York" give
// ":/AntiqueStylePresets/New York.png". Renaming a key therefore means renaming its resources.
QString QVCoreStackPaneColorData::iconPath(const QString& prefix, const QString& key) {
  return QStringLiteral(":/%1/%2.png").arg(prefix, key);
}

QString QVCoreStackPaneColorData::dataPath(const QString& prefix, const QString& key) {
  return QStringLiteral(":/%1/%2.QVEffects").arg(prefix, key);
}

// The floats are compared exactly. That holds for values made by the same division, such as 35 /
// 100.0f on both sides, but an amount that was rounded on another route can fail to match its
// preset.
bool QVCoreStackPaneColorData::ColorData::operator==(const ColorData& other) const {
  return balance == other.balance && highlightAmount == other.highlightAmount && highlightColor == other.highlightColor &&
         shadowAmount == other.shadowAmount && shadowColor == other.shadowColor;
}

bool QVCoreStackPaneColorData::colorDataFromPresetData(const QByteArray& bytes, ColorData& out) {
  // Both tests come before the first write to out, which is what leaves it untouched on failure.
  // Past them the result is true even if keys are missing; those become 0 or the default colour.
  QVQtCF::Ref<CFPropertyListRef> plist(QVQtCF::createPropertyList(bytes, kMaxPresetBytes));
  if (!plist || CFGetTypeID(plist.get()) != CFDictionaryGetTypeID()) return false;
  auto dict = static_cast<CFDictionaryRef>(plist.get());
  // Stored as whole percentages: 35 becomes 0.35f. The float divisor matters, as an integer
  // division would turn 35 into 0.
  out.balance = IntValue(dict, "balance") / 100.0f;
  out.highlightAmount = IntValue(dict, "highlightAmount") / 100.0f;
  ReadColor(dict, "highlightColor", out.highlightColor);
  out.shadowAmount = IntValue(dict, "shadowAmount") / 100.0f;
  ReadColor(dict, "shadowColor", out.shadowColor);
  return true;
}

QVCoreStackPaneColorData::~QVCoreStackPaneColorData() = default;

QString QVCoreStackPaneColorData::resourceUrlPrefix() const { return kColorResourceUrlPrefix; }

// Together with resourceUrlPrefix() this chooses the preset set. A pane that overrides one has to
// keep the other in step, because each key is looked up under that prefix.
QVCoreStackPaneColorData::KeyToDisplayNameMap QVCoreStackPaneColorData::colorKeyToDisplayNameMap() {
  return kColorKeyToDisplayNameMap();
}

void QVCoreStackPaneColorData::populateComboBoxColorData() { populateColorComboBox(colorComboBox()); }

void QVCoreStackPaneColorData::releaseComboBoxColorData() { releaseColorComboBox(colorComboBox()); }

int QVCoreStackPaneColorData::indexOfColorData(const ColorData& data) { return indexOfColorData(colorComboBox(), data); }

void QVCoreStackPaneColorData::populateColorComboBox(ZarvoComboBox* combo) {
  if (!combo) return;
  InitColorPresetResources();
  // Silences the combo for the whole refill, the final selection included, so no change signal
  // reaches the pane. A caller that needs the first preset's values applied has to do so itself.
  const QSignalBlocker blocker(combo);
  combo->clear();
  const KeyToDisplayNameMap presets = colorKeyToDisplayNameMap();
  const QString prefix = resourceUrlPrefix();
  // Counts the listed presets, before any unreadable one is skipped, so the popup has room for the
  // full list.
  combo->setMaxVisibleItems(int(presets.size()));
  combo->setIconSize(QSize(16, 16));
  for (const auto& [key, displayName] : presets) {
    QFile file(dataPath(prefix, key));
    ColorData data;
    // The size is checked before readAll(), so an oversized file is never loaded into memory. The
    // || chain stops at the first failure, and colorDataFromPresetData() runs only on a file that
    // opened and is at most 65536 bytes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPresetBytes ||
        !colorDataFromPresetData(file.readAll(), data)) {
      QV_LOG_EVENT(1002);  // a shipped preset that does not read is left out
      continue;
    }
    // A skipped preset leaves no gap, so a combo index need not equal the index in the preset
    // list; indexOfColorData() finds an entry by its values instead. The values go under
    // Qt::UserRole, the role the search and the release use.
    combo->addItem(QVWidgetsLoadIcon(iconPath(prefix, key)), displayName, QVariant::fromValue(data));
  }
  combo->adjustMinimumViewWidth();
  combo->setCurrentIndex(0);
}

void QVCoreStackPaneColorData::releaseColorComboBox(ZarvoComboBox* combo) {
  if (!combo) return;
  // Drops the stored values but keeps icons and names. Until the combo is filled again,
  // indexOfColorData() finds nothing in it.
  for (int i = 0; i < combo->count(); ++i) combo->setItemData(i, QVariant(), Qt::UserRole);
}

int QVCoreStackPaneColorData::indexOfColorData(ZarvoComboBox* combo, const ColorData& data) {
  if (!combo) return -1;
  for (int i = 0; i < combo->count(); ++i) {
    const QVariant value = combo->itemData(i, Qt::UserRole);
    // The type test comes first because value<ColorData>() on an emptied entry yields a
    // default-constructed ColorData, which would wrongly match a search for default values.
    if (value.metaType() == QMetaType::fromType<ColorData>() && value.value<ColorData>() == data) return i;
  }
  return -1;
}
