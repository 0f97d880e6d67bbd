// qvstack's settings options.
#include "StackToolSettings.h"

#include "StackToolArgs.h"

#include <QByteArray>
#include <cmath>
#include <cerrno>

#include "PCStackArchive.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "QVQtRegularFile.h"

namespace qvstack {

namespace {

// The stack item that holds a key: the tone and colour bundle's first, then every bundle's.
QVCoreStackItem* ItemWithKey(PCStackCtrlr* stack, CFStringRef key) {
  // Searched first, so a key that several items hold resolves to this bundle. The item is returned
  // without a reference of its own and must not be released by the caller.
  if (QVCoreStackBundleColorTone* tone = stack->colorToneBundle()) {
    for (int i = 0; i < tone->numStackItems(); ++i)
      if (tone->stackItemAtIndex(i)->hasParam(key)) return tone->stackItemAtIndex(i);
    // Its state's keys too (the lens profile's "LensMaker" and "LensModel").
    if (tone->stateItem() && tone->stateItem()->hasParam(key)) return tone->stateItem();
  }
  // Past the tone bundle, the first match in group, bundle and item order wins.
  for (int g = 0; g < stack->numGroups(); ++g) {
    QVCoreStackGroup* group = stack->groupAtIndex(g);
    for (int b = 0; b < group->numBundles(); ++b)
      for (int i = 0; i < group->bundleAtIndex(b)->numStackItems(); ++i)
        if (group->bundleAtIndex(b)->stackItemAtIndex(i)->hasParam(key))
          return group->bundleAtIndex(b)->stackItemAtIndex(i);
  }
  return nullptr;
}

// The CF value of a command-line text for a parameter of a type ("float" ...), null when it
// does not read as one.
CFTypeRef CreateValue(const QString& type, const QString& text) {
  if (type == QLatin1String("bool")) {
    // The constants are retained because each non-null result is released by the caller, whichever
    // branch made it.
    if (text == QLatin1String("true") || text == QLatin1String("1")) return CFRetain(kCFBooleanTrue);
    if (text == QLatin1String("false") || text == QLatin1String("0")) return CFRetain(kCFBooleanFalse);
    return nullptr;
  }
  if (type == QLatin1String("string")) return QVQtCF::createString(text);
  bool ok = false;
  const double number = text.toDouble(&ok);  // the C locale's spelling, nan and inf included
  if (!ok) return nullptr;
  // Both types become a double number, so "3" for an int parameter is handed on as 3.0.
  if (type == QLatin1String("int") || type == QLatin1String("float"))
    return CFNumberCreate(nullptr, kCFNumberDoubleType, &number);
  return nullptr;
}

}  // namespace

// The item's own parameter info decides how the text is read: "1" becomes true for a bool, 1.0 for
// a float and the text "1" for a string. The codes tell the failures apart: 1016 for an unknown
// key, 1005 for text that does not fit the type, otherwise the item's own code.
int SetKey(PCStackCtrlr* stack, const QString& name, const QString& text, QString* error) {
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(name));
  QVCoreStackItem* item = ItemWithKey(stack, key.get());
  // The transform's keys are a bundle's that a fresh stack does not hold yet.
  QVCoreStackBundle* transform = nullptr;
  // The bundle is made only after the first search fails, so a key already present adds nothing to
  // the stack. The search is then repeated because the new bundle's items were not there before.
  if (!item && stack->makeTransformBundle(transform) == 0) item = ItemWithKey(stack, key.get());
  if (!item) {
    *error = QStringLiteral("no stack item holds the key ") + name;
    return 1016;
  }
  const QString type =
      QVQtCF::toQString(CFDictionaryGetValue(item->paramInfoWithKey(key.get()), CFSTR("FilterParameterType")));
  QVQtCF::Ref<CFTypeRef> value(CreateValue(type, text));
  if (!value) {
    *error = QStringLiteral("%1 takes a %2, not %3").arg(name, type, text);
    return 1005;
  }
  if (int err = item->setParamValue(key.get(), value.get(), nullptr)) {
    *error = QStringLiteral("%1=%2 is refused").arg(name, text);
    return err;
  }
  return 0;
}

QJsonObject SettingsOptions::summary() const {
  QJsonObject out;
  // insert replaces an earlier entry, so a key given twice shows its last value, in line with
  // apply, which sets them in order.
  for (const auto& set : sets) out.insert(set.first, set.second.toDouble());
  if (!settingsPath.isEmpty()) out.insert(QStringLiteral("settings"), settingsPath);
  // 0 is a valid white balance, so only a negative value counts as not given.
  if (whiteBalance >= 0) out.insert(QStringLiteral("wb"), whiteBalance);
  if (kelvin) out.insert(QStringLiteral("kelvin"), true);
  if (hasCrop)
    out.insert(QStringLiteral("crop"), QStringLiteral("%1,%2,%3,%4,%5")
                                           .arg(crop.rect.x)
                                           .arg(crop.rect.y)
                                           .arg(crop.rect.width)
                                           .arg(crop.rect.height)
                                           .arg(crop.angle));
  return out;
}

int OpenDocument(const QString& path, PCStackDocCtrlr*& out) {
  // Cleared first, so out is null when loadDoc fails.
  out = nullptr;
  QVCoreStackDocBuilder builder;
  if (int err = builder.loadDoc(path)) return err;
  return builder.createDocCtrlr(out);
}

// True means that the option is known, not that its value is good: the caller must look at error
// after each true. False leaves *index and error alone, so another taker can try the same
// argument.
bool SettingsOptions::take(const QStringList& args, int* index, QString* error) {
  const QString option = args.value(*index);
  auto value = [&](QString* out) { return TakeValue(args, index, out, error); };
  QString text;
  if (option == QLatin1String("--settings")) {
    value(&settingsPath);
    return true;
  }
  if (option == QLatin1String("--set")) {
    if (!value(&text)) return true;
    const int equals = text.indexOf(QLatin1Char('='));
    // -1 means no equals sign and 0 an empty key; both are refused. Only the first sign splits, so
    // "A=B=C" sets A to "B=C", and "A=" gives an empty value.
    if (equals <= 0)
      *error = QStringLiteral("--set takes KEY=VALUE: ") + text;
    else
      sets.append({text.left(equals), text.mid(equals + 1)});
    return true;
  }
  if (option == QLatin1String("--wb")) {
    if (!value(&text)) return true;
    bool ok = false;
    whiteBalance = text.toInt(&ok);
    if (!ok || whiteBalance < 0 || whiteBalance > 8) *error = QStringLiteral("--wb takes 0-8: ") + text;
    return true;
  }
  if (option == QLatin1String("--kelvin")) {
    kelvin = true;
    ++*index;
    return true;
  }
  if (option == QLatin1String("--crop")) {
    if (!value(&text)) return true;
    const QStringList parts = text.split(QLatin1Char(','));
    // The zeros supply the angle when it is left out: "0,0,100,50" gives a 100 by 50 rectangle
    // with angle 0. Three or six parts are refused, and so is "nan", which toFloat would read as a
    // number.
    float numbers[5] = {0, 0, 0, 0, 0};
    bool ok = parts.size() == 4 || parts.size() == 5;
    for (int i = 0; ok && i < parts.size(); ++i) {
      numbers[i] = parts[i].toFloat(&ok);
      ok = ok && std::isfinite(numbers[i]);
    }
    if (!ok) {
      *error = QStringLiteral("--crop takes X,Y,W,H[,ANGLE]: ") + text;
      return true;
    }
    // Set only once all the parts have been read, so a malformed value leaves an earlier crop
    // unchanged.
    hasCrop = true;
    crop.applied = true;
    crop.rect = {numbers[0], numbers[1], numbers[2], numbers[3]};
    crop.angle = numbers[4];
    return true;
  }
  return false;
}

// The order matters: the archive is loaded first and the single options are laid over it. A
// failure returns at once and does not undo the steps before it, so the document may be partly
// changed.
int SettingsOptions::apply(PCStackDocCtrlr* doc, QString* error) const {
  PCStackCtrlr* stack = doc ? doc->targetStackCtrlr() : nullptr;
  if (!stack) {
    *error = QStringLiteral("the document has no layer");
    return 1026;
  }
  if (!settingsPath.isEmpty()) {
    QByteArray bytes;
    // An archive over the size limit counts as a bad argument, 1005; other read errors become
    // 1059.
    if (int readErr = QVQtRegularFile::read(settingsPath, PCStackArchive::kMaxArchiveBytes, &bytes)) {
      *error = (readErr == EFBIG ? QStringLiteral("the settings archive is too large: ")
                                 : QStringLiteral("cannot read ")) + settingsPath;
      return readErr == EFBIG ? 1005 : 1059;
    }
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(bytes));
    if (int err = doc->loadArchive(data.get())) {
      *error = QStringLiteral("the settings archive does not load: ") + settingsPath;
      return err;
    }
  }
  // Fetched after the archive has loaded, so that the options reach the bundle of the loaded
  // stack.
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  if (whiteBalance >= 0 && tone) tone->setWhiteBalance(whiteBalance);
  // Kelvin is only ever switched on here; without the option, the state from the archive stays.
  if (kelvin && tone) tone->setUseKelvin(true);
  // Runs after white balance and kelvin, so a key given by name has the last word over them.
  for (const auto& set : sets)
    if (int err = SetKey(stack, set.first, set.second, error)) return err;
  if (hasCrop)
    if (int err = stack->setCropInfo(crop)) {
      *error = QStringLiteral("the crop is empty inside the picture");
      return err;
    }
  // Called once after the last change rather than per setting, and not reached when a step above
  // fails.
  stack->stackChanged(true);
  return 0;
}

}  // namespace qvstack
