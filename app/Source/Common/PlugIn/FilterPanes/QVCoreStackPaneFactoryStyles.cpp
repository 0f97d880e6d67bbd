// The program's own styles of the filter panes, read from a resource into the preset service.
#include "QVCoreStackPaneFactoryStyles.h"

#include <CoreFoundation/CoreFoundation.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "CBaseCore.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPane.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"

// Turns a JSON listing of styles into preset objects and offers them to the shared preset service.
// For each style a fresh bundle gets the listed parameters, and its serialised settings become the
// preset's data. One caller passes its own text and gives up its references afterwards; the other
// path keeps a list made from the resource for the whole process and offers it again once the
// service no longer finds the first style. A refused style is skipped while the rest go on.
const char* const QVCoreStackPaneFactoryStyles::kResource = ":/PaneStyles/PaneStyles.json";

namespace {

// The listing is a few kilobytes; anything much larger is not ours.
constexpr qint64 kFactoryStylesMaxBytes = 1024 * 1024;

// A JSON value as the model's parameter values are written (numbers, switches, texts, vectors);
// null for anything else.
CFTypeRef FactoryStyleValue(const QJsonValue& value) {
  // Each non-null result carries one reference for the caller to release; the boolean constants
  // are shared, so they are retained to match the Create calls below.
  if (value.isBool()) return CFRetain(value.toBool() ? kCFBooleanTrue : kCFBooleanFalse);
  if (value.isDouble()) {
    const double number = value.toDouble();
    return CFNumberCreate(nullptr, kCFNumberDoubleType, &number);
  }
  if (value.isString()) return QVQtCF::createString(value.toString());
  if (!value.isArray()) return nullptr;
  const QJsonArray parts = value.toArray();
  // Up to three numbers make a vector: [0.2, 0.5] gives an array of two doubles, [1, 2, 3, 4]
  // gives null, and an empty array passes as an empty one.
  if (parts.size() > 3) return nullptr;
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, parts.size(), &kCFTypeArrayCallBacks);
  for (const QJsonValue& part : parts) {
    if (!part.isDouble()) {
      CFRelease(array);
      return nullptr;
    }
    const double number = part.toDouble();
    QVQtCF::Ref<CFNumberRef> cf(CFNumberCreate(nullptr, kCFNumberDoubleType, &number));
    // The array's callbacks retain the number, so it outlives the local reference.
    CFArrayAppendValue(array, cf.get());
  }
  return array;
}

void FactoryStyleRefused(const QString& name, const char* why) {
  QVLogUTF8("QVCoreStackPaneFactoryStyles: the style \"%s\" is left out: %s (1016)", qPrintable(name), why);
}

// One style of the listing as a factory preset; null (logged) when it cannot be made.
QVNDPresetWrapper* FactoryStyleMake(const QJsonObject& entry) {
  const QString name = entry.value(QLatin1String("name")).toString();
  const QString uuid = entry.value(QLatin1String("uuid")).toString();
  if (name.isEmpty() || uuid.isEmpty()) {
    FactoryStyleRefused(name, "no name or uuid");
    return nullptr;
  }
  const QVCoreStackBundleInfo info = QVCoreStackCtrlr::bundleInfoWithClassIDStatic(
      entry.value(QLatin1String("group")).toString(), entry.value(QLatin1String("bundle")).toString());
  // The category is checked here because it becomes the preset's only category below.
  if (!info.valid || info.styleCategoryID.isEmpty()) {
    FactoryStyleRefused(name, "a kind without styles");
    return nullptr;
  }
  QVRef<QVCoreStackBundle> bundle(QVCoreStackBundle::createWithClassID(info.classID));
  if (!bundle) {
    FactoryStyleRefused(name, "a kind the model cannot make");
    return nullptr;
  }
  // A style without "items" yields an empty object here, so the loop is skipped and the preset
  // holds the settings of the untouched bundle.
  const QJsonObject items = entry.value(QLatin1String("items")).toObject();
  for (auto item = items.begin(); item != items.end(); ++item) {
    QVCoreStackItem* stackItem = bundle->stackItemWithClassID(item.key());
    if (!stackItem || !item.value().isObject()) {
      FactoryStyleRefused(name, "an item the kind does not hold");
      return nullptr;
    }
    const QJsonObject params = item.value().toObject();
    for (auto param = params.begin(); param != params.end(); ++param) {
      QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(param.key()));
      QVQtCF::Ref<CFTypeRef> value(FactoryStyleValue(param.value()));
      // A null value covers JSON null, nested objects and unfit arrays. One refusal drops the
      // whole style, so no half-set bundle is ever turned into a preset.
      if (!value || stackItem->setParamValue(key.get(), value.get(), nullptr) != 0) {
        FactoryStyleRefused(name, "a parameter the item does not take");
        return nullptr;
      }
    }
  }
  QVQtCF::Ref<CFDataRef> data(QVCoreStackPane::createStyleData(bundle.get()));
  if (!data) {
    FactoryStyleRefused(name, "no settings");
    return nullptr;
  }
  auto* style = new QVNDPresetWrapper(QVQtCF::toByteArray(data.get()), QString());
  style->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  // ensureLoaded looks the first style up by this uuid, so it has to stay the same from one run to
  // the next.
  style->setUuid(uuid);
  style->setName(name);
  style->setCategories({info.styleCategoryID});
  style->setAddSeparatorAfter(entry.value(QLatin1String("separator_after")).toBool());
  return style;
}

}  // namespace

QList<QVNDPresetWrapper*> QVCoreStackPaneFactoryStyles::make(const QByteArray& json, int* outError) {
  if (outError) *outError = 0;
  QList<QVNDPresetWrapper*> made;
  QJsonParseError parse{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
  // An empty "styles" array passes this check and gives an empty list with error 0; a missing one
  // counts as a failure.
  if (parse.error != QJsonParseError::NoError || !document.isObject() ||
      !document.object().value(QLatin1String("styles")).isArray()) {
    QV_LOG_EVENT(1005);
    if (outError) *outError = 1005;
    return made;
  }
  // An entry that is not an object is passed over without a log line, unlike one that
  // FactoryStyleMake refuses.
  for (const QJsonValue& entry : document.object().value(QLatin1String("styles")).toArray())
    if (QVNDPresetWrapper* style = entry.isObject() ? FactoryStyleMake(entry.toObject()) : nullptr) made << style;
  return made;
}

int QVCoreStackPaneFactoryStyles::add(const QList<QVNDPresetWrapper*>& styles) {
  int added = 0;
  QVNDService* service = QVNDService::sharedInstance();
  for (QVNDPresetWrapper* style : styles) {
    // A preset the service refuses is logged and not counted, and the loop goes on; the caller's
    // references are left as they were.
    if (const int err = service->addFactoryPreset(style)) {
      QV_LOG_EVENT(err);
      continue;
    }
    ++added;
  }
  return added;
}

int QVCoreStackPaneFactoryStyles::load(const QByteArray& json, int* outError) {
  const QList<QVNDPresetWrapper*> styles = make(json, outError);
  const int added = add(styles);
  // Gives back the references from make, also for styles the service refused: with five made and
  // one refused, five are released and 4 is returned.
  for (QVNDPresetWrapper* style : styles) style->Release();
  return added;
}

void QVCoreStackPaneFactoryStyles::ensureLoaded() {
  // Read and made once; given to the service again whenever it lost them (a service started anew).
  // Held counted, so that the process's end lets them go with the list.
  static const QList<QVRef<QVNDPresetWrapper>> styles = [] {
    // Runs on the first call only, so a failed read is remembered as an empty list and the
    // resource is not tried again in this process.
    QList<QVRef<QVNDPresetWrapper>> held;
    QFile file(QString::fromLatin1(kResource));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kFactoryStylesMaxBytes) {
      QVLogUTF8("QVCoreStackPaneFactoryStyles: no styles of the program at %s (1003)", kResource);
      return held;
    }
    for (QVNDPresetWrapper* style : make(file.readAll())) held << QVRef<QVNDPresetWrapper>(style);
    return held;
  }();
  if (styles.isEmpty()) return;
  QVNDPresetWrapper* found = nullptr;
  // The first style stands for the whole list: when it is found, nothing is added. The copy handed
  // out has to be released here.
  QVNDService::sharedInstance()->getPresetCopy(styles.first()->uuid(), found);
  if (found) {
    found->Release();
    return;
  }
  QList<QVNDPresetWrapper*> list;
  for (const QVRef<QVNDPresetWrapper>& style : styles) list << style.get();
  add(list);
}
