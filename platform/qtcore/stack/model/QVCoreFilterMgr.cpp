// The filter registry: the resource read once, its descriptions in model units and their CF
// forms (what paramInfoWithKey and bundleInfoWithClassID hand out).
#include "QVCoreFilterMgr.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <cmath>
#include <mutex>

#include "QVCoreFilter.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "model/QVCoreFilterDesc.h"
#include "model/QVStackValues.h"

namespace {

// Keeps the filters, bundles, groups and white-balance presets that callers look up by id or
// index. sharedInstance fills the lists once from the JSON resource, and addInfo and addJSON
// append further kinds later. Filters and bundles get their CF dictionaries from FinishFilter and
// FinishBundle just before they join their list. fLock guards the lists: the public lookups take
// it themselves, while findFilter expects its caller to hold it. Lookups hand out plain pointers
// to separately allocated records, which stay put when a list grows.
constexpr const char* kFilterRegistryResource = ":/QVQtCore/FilterRegistry.json";

// Leaves type untouched and returns false for a word that is not in the table. The match is exact,
// so "Float" is not accepted.
bool ReadParamType(const QString& text, QVCoreFilterParamType& type) {
  static const struct {
    const char* name;
    QVCoreFilterParamType type;
  } kTypes[] = {{"float", QVCoreFilterParamType::kFloat}, {"int", QVCoreFilterParamType::kInt},
                {"bool", QVCoreFilterParamType::kBool},   {"string", QVCoreFilterParamType::kString},
                {"vec3", QVCoreFilterParamType::kVec3},   {"point", QVCoreFilterParamType::kPoint},
                {"path", QVCoreFilterParamType::kPath}};
  for (const auto& entry : kTypes)
    if (text == QLatin1String(entry.name)) {
      type = entry.type;
      return true;
    }
  return false;
}

// A parameter record from its JSON object; false (reason in *error) for one that does not read.
bool ReadParam(const QJsonObject& object, QVCoreFilterParamDesc& param, QString* error) {
  param.name = object.value("name").toString();
  // An unknown type is refused rather than read as a float, the type a fresh record starts with.
  if (param.name.isEmpty() || !ReadParamType(object.value("type").toString(), param.type)) {
    *error = QStringLiteral("parameter without name or type: %1").arg(param.name);
    return false;
  }
  const QJsonValue def = object.value("default");
  switch (param.type) {
    case QVCoreFilterParamType::kBool:
      param.defaultNumber = def.toBool() ? 1 : 0;
      break;
    case QVCoreFilterParamType::kString:
      param.defaultText = def.toString();
      break;
    case QVCoreFilterParamType::kVec3:
    case QVCoreFilterParamType::kPoint: {
      const QJsonArray values = def.toArray();
      const int count = param.type == QVCoreFilterParamType::kVec3 ? 3 : 2;
      // A vec3 needs exactly three entries and a point two. A missing default reads as an empty
      // array and is refused, whereas a missing number, bool or string default reads as 0, false
      // or empty.
      if (values.size() != count) {
        *error = QStringLiteral("vector default of %1 has the wrong length").arg(param.name);
        return false;
      }
      // A point leaves z at 0, so the shared vector holds no stray third value.
      param.defaultVector = {float(values[0].toDouble()), float(values[1].toDouble()),
                             count == 3 ? float(values[2].toDouble()) : 0.0f};
      break;
    }
    default:
      // Float and int read their number here, and a missing one gives 0. A path comes this way
      // too, and an array given as its default also reads as 0.
      param.defaultNumber = def.toDouble();
  }
  // Bounds come as a pair or not at all, since ranged covers both ends at once.
  if (object.contains("min") != object.contains("max")) {
    *error = QStringLiteral("%1 has only one bound").arg(param.name);
    return false;
  }
  if (object.contains("min")) {
    param.ranged = true;
    param.minimum = object.value("min").toDouble();
    param.maximum = object.value("max").toDouble();
    // Equal bounds pass and pin the value; 5 and 3 are refused.
    if (!(param.minimum <= param.maximum)) {
      *error = QStringLiteral("%1 has its bounds the wrong way round").arg(param.name);
      return false;
    }
  }
  // A missing step reads as 0, which CreateParamInfo takes as having no step.
  param.step = object.value("step").toDouble();
  param.defaultFrom = object.value("defaultFrom").toString();
  param.rendered = object.value("rendered").toBool();
  return true;
}

// Needs param.cfName to be set already. The caller owns the returned dictionary, which retains its
// values, so the Refs here can let go of theirs.
CFDictionaryRef CreateParamInfo(const QVCoreFilterParamDesc& param) {
  CFMutableDictionaryRef info =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(info, CFSTR("FilterParameterName"), param.cfName);
  QVQtCF::Ref<CFStringRef> type(QVQtCF::createString(QVStackValues::typeName(param.type)));
  CFDictionarySetValue(info, CFSTR("FilterParameterType"), type.get());
  QVQtCF::Ref<CFTypeRef> def(QVStackValues::createDefaultValue(param));
  // The default is left out when there is none to create, because a CF dictionary with these
  // callbacks cannot take null.
  if (def) CFDictionarySetValue(info, CFSTR("FilterParameterDefault"), def.get());
  // Without a range both keys are absent, so a reader can tell no limit from a limit of 0.
  if (param.ranged) {
    QVQtCF::Ref<CFNumberRef> minimum(QVStackValues::createNumber(param.minimum));
    QVQtCF::Ref<CFNumberRef> maximum(QVStackValues::createNumber(param.maximum));
    CFDictionarySetValue(info, CFSTR("FilterParameterMinimum"), minimum.get());
    CFDictionarySetValue(info, CFSTR("FilterParameterMaximum"), maximum.get());
  }
  if (param.step > 0) {
    QVQtCF::Ref<CFNumberRef> step(QVStackValues::createNumber(param.step));
    CFDictionarySetValue(info, CFSTR("FilterParameterStep"), step.get());
  }
  CFDictionarySetValue(info, CFSTR("FilterParameterRendered"), param.rendered ? kCFBooleanTrue : kCFBooleanFalse);
  return info;
}

// Fills the CF forms of a filter description read from JSON or registered.
void FinishFilter(QVCoreFilterDesc& filter) {
  CFMutableArrayRef params = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (size_t i = 0; i < filter.params.size(); ++i) {
    // Taken by reference, so that the CF string and dictionary land in the stored record and not
    // in a copy.
    QVCoreFilterParamDesc& param = filter.params[i];
    // Must come before CreateParamInfo, which puts this string into the dictionary.
    param.cfName = QVQtCF::createString(param.name);
    param.info = CreateParamInfo(param);
    CFArrayAppendValue(params, param.info);
    // Maps the name to its place in params for indexOf. The indices hold only while the order of
    // params stays as it is now. If a name occurs twice, the later index replaces the earlier.
    filter.indexByName.insert(param.name, int(i));
  }
  CFMutableDictionaryRef info =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  QVQtCF::Ref<CFStringRef> id(QVQtCF::createString(filter.id));
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(filter.name));
  CFDictionarySetValue(info, CFSTR("FilterID"), id.get());
  CFDictionarySetValue(info, CFSTR("FilterName"), name.get());
  CFDictionarySetValue(info, CFSTR("FilterParams"), params);
  // The dictionary has retained the array, so the creation reference can go.
  CFRelease(params);
  // The creation reference passes to the description, which keeps the dictionary alive for those
  // who read info.
  filter.info = info;
}

// Puts only the id, group, name, items and canDisable into the CF form; the remaining fields are
// found on the struct alone. The bundle's items must be complete before this runs.
void FinishBundle(QVCoreStackBundleDesc& bundle) {
  CFMutableDictionaryRef info =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  QVQtCF::Ref<CFStringRef> id(QVQtCF::createString(bundle.id));
  QVQtCF::Ref<CFStringRef> group(QVQtCF::createString(bundle.groupClassID));
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(bundle.name));
  CFDictionarySetValue(info, CFSTR("classID"), id.get());
  CFDictionarySetValue(info, CFSTR("group"), group.get());
  CFDictionarySetValue(info, CFSTR("name"), name.get());
  CFMutableArrayRef items = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (const QString& item : bundle.items) {
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(item));
    CFArrayAppendValue(items, text.get());
  }
  CFDictionarySetValue(info, CFSTR("items"), items);
  CFRelease(items);
  CFDictionarySetValue(info, CFSTR("canDisable"), bundle.canDisable ? kCFBooleanTrue : kCFBooleanFalse);
  bundle.info = info;
}

}  // namespace

QVCoreFilterMgr* QVCoreFilterMgr::sharedInstance() {
  // Initialising a local static runs the lambda once even when several threads arrive together.
  // The instance is not deleted here, so descriptions handed out do not die with a static at exit.
  static QVCoreFilterMgr* instance = [] {
    auto* registry = new QVCoreFilterMgr();
    QFile file(QString::fromLatin1(kFilterRegistryResource));
    QString error;
    if (!file.open(QIODevice::ReadOnly))
      error = QStringLiteral("the resource is missing");
    else
      registry->loadJSON(file.readAll(), &error);
    // A failed read is logged and the registry is still returned, so callers get an object in
    // either case and learn of an absent kind from a null lookup.
    if (!error.isEmpty()) {
      QVLogUTF8("QVCoreFilterMgr: the filter registry does not read: %s", qPrintable(error));
      QV_LOG_EVENT(1005);
    }
    return registry;
  }();
  return instance;
}

// Appends the kinds in the JSON and returns 0, or 1005 with the reason in error, which must not be
// null. It does not compare group, filter or bundle ids with those already held; addJSON does so
// before calling.
int QVCoreFilterMgr::loadJSON(const QByteArray& json, QString* error) {
  QJsonParseError parse{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
  if (!document.isObject()) {
    *error = parse.errorString();
    return 1005;
  }
  const QJsonObject root = document.object();
  // Taken after parsing, so other threads can go on looking things up while the text is read.
  QMutexLocker lock(&fLock);
  // A missing list reads as an empty array, so a document may bring just bundles or just presets.
  for (const QJsonValue& value : root.value("groups").toArray()) {
    auto group = std::make_unique<QVCoreStackGroupDesc>();
    group->id = value.toObject().value("id").toString();
    group->weight = value.toObject().value("weight").toInt();
    group->permanent = value.toObject().value("permanent").toBool();
    fGroups.push_back(std::move(group));
  }
  for (const QJsonValue& value : root.value("filters").toArray()) {
    const QJsonObject object = value.toObject();
    auto filter = std::make_unique<QVCoreFilterDesc>();
    filter->id = object.value("id").toString();
    filter->name = object.value("name").toString();
    for (const QJsonValue& entry : object.value("params").toArray()) {
      QVCoreFilterParamDesc param;
      if (!ReadParam(entry.toObject(), param, error)) return 1005;
      filter->params.push_back(param);
    }
    // Runs once all parameters are in, because the name index and the CF array are built from the
    // finished list.
    FinishFilter(*filter);
    fFilters.push_back(std::move(filter));
  }
  for (const QJsonValue& value : root.value("bundles").toArray()) {
    const QJsonObject object = value.toObject();
    auto bundle = std::make_unique<QVCoreStackBundleDesc>();
    bundle->id = object.value("id").toString();
    bundle->groupClassID = object.value("group").toString();
    bundle->name = object.value("name").toString();
    for (const QJsonValue& item : object.value("items").toArray()) bundle->items << item.toString();
    bundle->state = object.value("state").toString();
    bundle->mask = object.value("mask").toString();
    bundle->curves = object.value("curves").toBool();
    // An absent key means true here, as it does for "enabled" and "visible"; the other flags
    // default to false.
    bundle->canDisable = object.value("canDisable").toBool(true);
    // A bundle that cannot be disabled starts on whatever "enabled" says, since the user would
    // have no way to turn it on.
    bundle->enabledByDefault = !bundle->canDisable || object.value("enabled").toBool(true);
    bundle->permanent = object.value("permanent").toBool();
    bundle->visible = object.value("visible").toBool(true);
    bundle->paneID = object.value("paneID").toInt(-1);
    bundle->styleCategoryID = object.value("styleCategoryID").toString();
    bundle->styleCategoryName = object.value("styleCategoryName").toString();
    bundle->singleInstance = object.value("singleInstance").toBool();
    bundle->hidden = object.value("hidden").toBool();
    bundle->namesEditable = object.value("namesEditable").toBool();
    bundle->placeholder = object.value("placeholder").toBool();
    bundle->infoText = object.value("info").toString();
    bundle->detailsText = object.value("details").toString();
    for (const QJsonValue& word : object.value("keywords").toArray()) bundle->keywords << word.toString();
    bundle->excluded = object.value("excluded").toBool();
    // Filters are read before bundles, so a bundle may use filters from the same document.
    // findFilter is called and not filterDesc, because fLock is already held here.
    for (const QString& item : bundle->items)
      if (!findFilter(item)) {
        *error = QStringLiteral("bundle %1 names the unknown filter %2").arg(bundle->id, item);
        return 1005;
      }
    FinishBundle(*bundle);
    fBundles.push_back(std::move(bundle));
  }
  for (const QJsonValue& value : root.value("whiteBalancePresets").toArray()) {
    const QJsonObject object = value.toObject();
    auto preset = std::make_unique<QVCoreWhiteBalancePreset>();
    preset->index = object.value("index").toInt();
    preset->name = object.value("name").toString();
    // Having a "kelvin" key is what makes a preset fixed; whiteBalanceLight refuses the others.
    preset->fixed = object.contains("kelvin");
    preset->kelvin = float(object.value("kelvin").toDouble());
    preset->tint = float(object.value("tint").toDouble());
    fPresets.push_back(std::move(preset));
  }
  return 0;
}

// Call with fLock held. The search runs in the order of registration and the first match wins.
const QVCoreFilterDesc* QVCoreFilterMgr::findFilter(const QString& filterID) const {
  for (const auto& filter : fFilters)
    if (filter->id == filterID) return filter.get();
  return nullptr;
}

const QVCoreFilterDesc* QVCoreFilterMgr::filterDesc(const QString& filterID) const {
  // The lock covers the search only. The pointer stays usable afterwards because nothing here
  // removes a record or changes it once it is listed.
  QMutexLocker lock(&fLock);
  return findFilter(filterID);
}

const QVCoreStackBundleDesc* QVCoreFilterMgr::bundleDesc(const QString& bundleClassID) const {
  QMutexLocker lock(&fLock);
  for (const auto& bundle : fBundles)
    if (bundle->id == bundleClassID) return bundle.get();
  return nullptr;
}

const QVCoreStackGroupDesc* QVCoreFilterMgr::groupDesc(const QString& groupClassID) const {
  QMutexLocker lock(&fLock);
  for (const auto& group : fGroups)
    if (group->id == groupClassID) return group.get();
  return nullptr;
}

int QVCoreFilterMgr::groupWeight(const QString& groupClassID) const {
  const QVCoreStackGroupDesc* group = groupDesc(groupClassID);
  // An unknown group gets a very large weight and not 0, which a real group may have.
  return group ? group->weight : 1000000;
}

const QVCoreWhiteBalancePreset* QVCoreFilterMgr::whiteBalancePreset(int index) const {
  QMutexLocker lock(&fLock);
  for (const auto& preset : fPresets)
    if (preset->index == index) return preset.get();
  return nullptr;
}

bool QVCoreFilterMgr::whiteBalanceLight(int index, float& kelvin, float& tint) const {
  // The lookup takes and releases fLock itself, so this method must not hold it.
  const QVCoreWhiteBalancePreset* preset = whiteBalancePreset(index);
  // Refuses an unknown index, a preset without its own pair and a Kelvin value that is not above
  // 0. On false, kelvin and tint are left as they were.
  if (!preset || !preset->fixed || !(preset->kelvin > 0)) return false;
  kelvin = preset->kelvin;
  tint = preset->tint;
  return true;
}

QStringList QVCoreFilterMgr::filterIDs() const {
  QMutexLocker lock(&fLock);
  // The list is a copy in the order of registration; kinds added later do not show up in it.
  QStringList ids;
  for (const auto& filter : fFilters) ids << filter->id;
  return ids;
}

QStringList QVCoreFilterMgr::bundleClassIDs() const {
  QMutexLocker lock(&fLock);
  QStringList ids;
  for (const auto& bundle : fBundles) ids << bundle->id;
  return ids;
}

QVCoreStackItem* QVCoreFilterMgr::createFilter(const QString& filterID) const {
  // filterDesc has released fLock by the time the filter is built, so the construction does not
  // run under the registry's lock. An unknown id gives null.
  const QVCoreFilterDesc* desc = filterDesc(filterID);
  return desc ? QVCoreFilter::createWithDesc(desc) : nullptr;
}

int QVCoreFilterMgr::addInfo(CFDictionaryRef info) {
  // Null is tested first because CFGetTypeID needs a real object.
  if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The record is built and checked in full before the lock is taken, so a bad dictionary leaves
  // the registry unchanged.
  auto filter = std::make_unique<QVCoreFilterDesc>();
  filter->id = QVQtCF::toQString(CFDictionaryGetValue(info, CFSTR("FilterID")));
  filter->name = QVQtCF::toQString(CFDictionaryGetValue(info, CFSTR("FilterName")));
  CFTypeRef params = CFDictionaryGetValue(info, CFSTR("FilterParams"));
  // "FilterParams" may be missing, which gives a filter without parameters, but if present it must
  // be an array. The id is required because lookups go by it.
  if (filter->id.isEmpty() || (params && CFGetTypeID(params) != CFArrayGetTypeID())) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const CFIndex count = params ? CFArrayGetCount(static_cast<CFArrayRef>(params)) : 0;
  for (CFIndex i = 0; i < count; ++i) {
    QVCoreFilterParamDesc param;
    // One parameter that does not read refuses the whole filter.
    if (!QVStackValues::readParamInfo(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(params), i), param)) {
      QV_LOG_EVENT(1005);
      return 1005;
    }
    filter->params.push_back(param);
  }
  QMutexLocker lock(&fLock);
  // The check and the append share one hold of the lock, so two threads adding the same id cannot
  // both succeed. 1025 reports a taken id, 1005 a dictionary that does not read.
  if (findFilter(filter->id)) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  FinishFilter(*filter);
  fFilters.push_back(std::move(filter));
  return 0;
}

int QVCoreFilterMgr::addJSON(const QByteArray& json) {
  const QJsonDocument document = QJsonDocument::fromJson(json);
  if (!document.isObject()) {
    QVLogUTF8("QVCoreFilterMgr: further kinds do not read: no JSON object");
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const QJsonObject root = document.object();
  {
    // The scope ends this hold before loadJSON is called, which takes fLock itself.
    QMutexLocker lock(&fLock);
    // Runs found on each id in the named list of the new document and stops at the first one
    // already registered.
    auto known = [&](const char* list, auto found) {
      for (const QJsonValue& value : root.value(QLatin1String(list)).toArray())
        if (found(value.toObject().value("id").toString())) return true;
      return false;
    };
    const bool taken = known("groups",
                             [this](const QString& id) {
                               for (const auto& group : fGroups)
                                 if (group->id == id) return true;
                               return false;
                             }) ||
                       known("filters", [this](const QString& id) { return findFilter(id) != nullptr; }) ||
                       known("bundles", [this](const QString& id) {
                         for (const auto& bundle : fBundles)
                           if (bundle->id == id) return true;
                         return false;
                       });
    // A single taken id refuses the whole document before anything is added. With nine new filters
    // and one known bundle, none of the ten goes in.
    if (taken) {
      QV_LOG_EVENT(1025);
      return 1025;
    }
  }
  QString error;
  if (loadJSON(json, &error) != 0) {
    QVLogUTF8("QVCoreFilterMgr: further kinds do not read: %s", qPrintable(error));
    QV_LOG_EVENT(1005);
    return 1005;
  }
  return 0;
}
