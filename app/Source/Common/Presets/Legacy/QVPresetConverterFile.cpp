// Reading an old effects preset file: its layer list, with bounds on size, count and nesting.
#include <QFile>
#include <QFileInfo>

#include "QVPresetConverter.h"
#include "QVQtCF.h"

namespace {

// Outcome of turning the property list into Qt values.
enum class PresetFileWalk { kOk, kTooDeep, kTooMany };

// Bounded by depth and by the total number of values, so a hostile file cannot exhaust memory or
// the stack.
struct PresetFileReader {
  // Running total over one whole walk, containers and plain values alike; a reader is therefore
  // made fresh for each file.
  int values = 0;
  static constexpr int kMaxValues = 1 << 20;

  // Recursive copy of a property list value into a QVariant. out is assigned only once a container
  // has been read completely, so a refused file leaves no half-filled map or list behind.
  PresetFileWalk read(CFTypeRef value, int depth, QVariant& out) {
    // The layer list itself is read at depth 1, a layer at 2 and its settings at 3; a value at
    // depth 65 ends the walk.
    if (depth > QVPresetConverter::kMaxDepth) return PresetFileWalk::kTooDeep;
    if (++values > kMaxValues) return PresetFileWalk::kTooMany;
    const CFTypeID type = CFGetTypeID(value);
    if (type == CFDictionaryGetTypeID()) {
      const auto dict = static_cast<CFDictionaryRef>(value);
      const CFIndex count = CFDictionaryGetCount(dict);
      // Checked before the two pointer arrays are allocated, because the running total grows only
      // as the entries are read.
      if (count < 0 || count > kMaxValues) return PresetFileWalk::kTooMany;
      QList<const void*> keys(count), items(count);
      // The pointers are borrowed from the dictionary and need no release.
      CFDictionaryGetKeysAndValues(dict, keys.data(), items.data());
      QVariantMap map;
      for (CFIndex i = 0; i < count; ++i) {
        // An entry whose key is not a string is passed over with its value, which is neither read
        // nor counted.
        if (CFGetTypeID(keys[i]) != CFStringGetTypeID()) continue;
        QVariant item;
        const PresetFileWalk walk = read(items[i], depth + 1, item);
        if (walk != PresetFileWalk::kOk) return walk;
        map.insert(QVQtCF::toQString(keys[i]), item);
      }
      out = map;
    } else if (type == CFArrayGetTypeID()) {
      const auto array = static_cast<CFArrayRef>(value);
      const CFIndex count = CFArrayGetCount(array);
      if (count < 0 || count > kMaxValues) return PresetFileWalk::kTooMany;
      QVariantList list;
      for (CFIndex i = 0; i < count; ++i) {
        QVariant item;
        const PresetFileWalk walk = read(CFArrayGetValueAtIndex(array, i), depth + 1, item);
        if (walk != PresetFileWalk::kOk) return walk;
        list << item;
      }
      out = list;
    } else if (type == CFStringGetTypeID()) {
      out = QVQtCF::toQString(value);
    } else if (type == CFBooleanGetTypeID()) {
      // The cast makes the QVariant hold a bool and not the integer type behind CF's Boolean.
      out = bool(CFBooleanGetValue(static_cast<CFBooleanRef>(value)));
    } else if (type == CFNumberGetTypeID()) {
      const auto number = static_cast<CFNumberRef>(value);
      // Whole numbers stay integers and only floating ones become double, so large integers keep
      // their exact digits.
      if (CFNumberIsFloatType(number)) {
        double d = 0;
        CFNumberGetValue(number, kCFNumberDoubleType, &d);
        out = d;
      } else {
        long long n = 0;
        CFNumberGetValue(number, kCFNumberLongLongType, &n);
        out = n;
      }
    } else if (type == CFDataGetTypeID()) {
      out = QVQtCF::toByteArray(static_cast<CFDataRef>(value));
    } else {
      // Other types, a date for instance, become an invalid QVariant. The key or array place
      // remains, so later entries do not shift.
      out = QVariant();
    }
    return PresetFileWalk::kOk;
  }
};

const QString& PresetFileNoLayerList() {
  static const QString reason = QStringLiteral("no layer list");
  return reason;
}

}  // namespace

bool QVPresetConverter::layerListFromBytes(const QByteArray& bytes, QVariantList& outLayers, QString& outReason) {
  outLayers.clear();
  outReason.clear();
  if (bytes.size() > kMaxFileBytes) {
    outReason = QStringLiteral("larger than 16 MB");
    return false;
  }
  // The bytes go to the reader as they are, so names in UTF-8 survive.
  QVQtCF::Ref<CFPropertyListRef> root(QVQtCF::createPropertyList(bytes, kMaxFileBytes));
  if (!root || CFGetTypeID(root.get()) != CFDictionaryGetTypeID()) {
    outReason = PresetFileNoLayerList();
    return false;
  }
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(kLayerListKey));
  // The list is borrowed from root, which must stay alive until the reader has copied it.
  const CFTypeRef list = CFDictionaryGetValue(static_cast<CFDictionaryRef>(root.get()), key.get());
  if (!list || CFGetTypeID(list) != CFArrayGetTypeID()) {
    outReason = PresetFileNoLayerList();
    return false;
  }
  const auto array = static_cast<CFArrayRef>(list);
  // Counted before the conversion starts, so a list of 257 layers is refused without reading one.
  if (CFArrayGetCount(array) > kMaxLayers) {
    outReason = QStringLiteral("more than %1 layers").arg(kMaxLayers);
    return false;
  }
  PresetFileReader reader;
  QVariant layers;
  switch (reader.read(array, 1, layers)) {
    case PresetFileWalk::kOk:
      break;
    case PresetFileWalk::kTooDeep:
      outReason = QStringLiteral("nested deeper than %1").arg(kMaxDepth);
      return false;
    case PresetFileWalk::kTooMany:
      outReason = QStringLiteral("too many values");
      return false;
  }
  outLayers = layers.toList();
  return true;
}

bool QVPresetConverter::createLayerList(const QString& path, QVariantList& outLayers, QString& outReason) {
  outLayers.clear();
  const QFileInfo info(path);
  // A path that does not exist has size 0 here, passes, and is refused when opening fails.
  if (info.size() > kMaxFileBytes) {
    outReason = QStringLiteral("larger than 16 MB");
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    outReason = PresetFileNoLayerList();
    return false;
  }
  // One byte above the bound is asked for, so a file that grew after the size check still exceeds
  // it and is refused instead of being parsed cut short.
  return layerListFromBytes(file.read(kMaxFileBytes + 1), outLayers, outReason);
}
