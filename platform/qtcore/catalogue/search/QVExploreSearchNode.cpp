// Search nodes: the tree's tests, copies and the checked JSON form.
#include "QVExploreSearchNode.h"

#include <QJsonDocument>

QVExploreSearchNode::~QVExploreSearchNode() {
  if (fContext) fContext->Release();
  if (fLeft) fLeft->Release();
  if (fRight) fRight->Release();
}

void QVExploreSearchNode::setLeftNode(QVExploreSearchNode* node) {
  if (node) node->AddRef();
  if (fLeft) fLeft->Release();
  fLeft = node;
}

void QVExploreSearchNode::setRightNode(QVExploreSearchNode* node) {
  if (node) node->AddRef();
  if (fRight) fRight->Release();
  fRight = node;
}

bool QVExploreSearchNode::catalog() const {
  return fParams.catalog() || (fLeft && fLeft->catalog()) || (fRight && fRight->catalog());
}

void QVExploreSearchNode::setGroupRawPlusJpg(bool value) {
  fParams.setGroupRawPlusJpg(value);
  if (fLeft) fLeft->setGroupRawPlusJpg(value);
  if (fRight) fRight->setGroupRawPlusJpg(value);
}

bool QVExploreSearchNode::groupRawPlusJpg() const {
  return fParams.groupRawPlusJpg() || (fLeft && fLeft->groupRawPlusJpg()) || (fRight && fRight->groupRawPlusJpg());
}

// True when a test finds a criterion: the test answers "empty".
bool QVExploreSearchNode::anyEnabled(bool (QVExploreSearchParams::*test)() const) const {
  if (fEnabled && !(fParams.*test)()) return true;
  return (fLeft && fLeft->anyEnabled(test)) || (fRight && fRight->anyEnabled(test));
}

bool QVExploreSearchNode::ratingEmpty() const { return !anyEnabled(&QVExploreSearchParams::ratingEmpty); }
bool QVExploreSearchNode::labelsEmpty() const { return !anyEnabled(&QVExploreSearchParams::labelsEmpty); }
bool QVExploreSearchNode::userFlagsEmpty() const { return !anyEnabled(&QVExploreSearchParams::userFlagsEmpty); }
bool QVExploreSearchNode::everythingEmpty() const { return !anyEnabled(&QVExploreSearchParams::everythingEmpty); }
bool QVExploreSearchNode::userCriteriaEmpty() const {
  return !anyEnabled(&QVExploreSearchParams::userCriteriaEmpty);
}
bool QVExploreSearchNode::rootCriteriaEmpty() const {
  return !anyEnabled(&QVExploreSearchParams::rootCriteriaEmpty);
}
bool QVExploreSearchNode::fileCriteriaEmpty() const {
  return !anyEnabled(&QVExploreSearchParams::fileCriteriaEmpty);
}

bool QVExploreSearchNode::requiresMetadata() const {
  return (fEnabled && fParams.requiresMetadata()) || (fLeft && fLeft->requiresMetadata()) ||
         (fRight && fRight->requiresMetadata());
}

int QVExploreSearchNode::depth() const {
  return 1 + std::max(fLeft ? fLeft->depth() : 0, fRight ? fRight->depth() : 0);
}

int QVExploreSearchNode::criteriaCount() const {
  return int(fParams.criteria().size()) + (fLeft ? fLeft->criteriaCount() : 0) +
         (fRight ? fRight->criteriaCount() : 0);
}

QVExploreSearchNode* QVExploreSearchNode::deepCopy() const {
  auto* copy = new QVExploreSearchNode();
  copy->fOperation = fOperation;
  copy->fEnabled = fEnabled;
  copy->fKind = fKind;
  copy->fFormatVersion = fFormatVersion;
  copy->fLocked = fLocked;
  copy->fThreadCount = fThreadCount;
  copy->fSearchMode = fSearchMode;
  copy->fSourceOnline = fSourceOnline;
  copy->fSavedSearchId = fSavedSearchId;
  copy->fParams = fParams;
  if (fContext)
    copy->fContext = new QVExploreSearchContext(fContext->key(), fContext->name(), fContext->databaseGuid(),
                                                fContext->showSubfolders());
  if (fLeft) copy->fLeft = fLeft->deepCopy();
  if (fRight) copy->fRight = fRight->deepCopy();
  return copy;
}

QJsonObject QVExploreSearchNode::createJson() const {
  QJsonObject out{{"version", fFormatVersion}, {"operation", fOperation}};
  if (!fEnabled) out.insert("enabled", false);
  if (fKind) out.insert("kind", fKind);
  if (fLocked) out.insert("locked", true);
  if (fThreadCount) out.insert("threads", fThreadCount);
  if (fSearchMode) out.insert("mode", fSearchMode);
  if (fSourceOnline) out.insert("sourceOnline", true);
  if (!fSavedSearchId.isEmpty()) out.insert("savedSearch", fSavedSearchId);
  if (fContext) {
    QJsonObject context{{"version", QVExploreSearchContext::kVersion},
                        {"name", fContext->name()},
                        {"guid", fContext->databaseGuid()},
                        {"showSubfolders", fContext->showSubfolders()}};
    if (fContext->key().isValid()) context.insert("key", fContext->key().toJsonObject());
    out.insert("context", context);
  }
  const QJsonObject params = fParams.toJson();
  if (!params.isEmpty()) out.insert("params", params);
  if (fLeft) out.insert("left", fLeft->createJson());
  if (fRight) out.insert("right", fRight->createJson());
  return out;
}

QString QVExploreSearchNode::toString() const {
  return QString::fromUtf8(QJsonDocument(createJson()).toJson(QJsonDocument::Compact));
}

QByteArray QVExploreSearchNode::createData() const { return QJsonDocument(createJson()).toJson(QJsonDocument::Compact); }

QVariant QVExploreSearchNode::createPreset() const {
  QVariantMap preset;
  preset.insert("format", kFormatVersion);
  preset.insert("node", QString::fromUtf8(createData()));
  return preset;
}

namespace {

bool NodeInt(const QJsonObject& o, const char* name, int32_t low, int32_t high, int32_t* out) {
  const QJsonValue v = o.value(QLatin1String(name));
  if (v.isUndefined()) return true;
  if (!v.isDouble()) return false;
  const double d = v.toDouble();
  if (!(d >= low && d <= high) || d != double(int64_t(d))) return false;
  *out = int32_t(d);
  return true;
}

bool NodeBool(const QJsonObject& o, const char* name, bool* out) {
  const QJsonValue v = o.value(QLatin1String(name));
  if (v.isUndefined()) return true;
  if (!v.isBool()) return false;
  *out = v.toBool();
  return true;
}

}  // namespace

bool QVExploreSearchNode::read(const QJsonObject& o, int depth, int* budget) {
  if (depth > kMaxDepth) return false;
  static const QStringList kKnown{"version", "operation", "enabled", "kind",   "locked", "threads",
                                  "mode",    "sourceOnline", "savedSearch", "params", "left", "right",
                                  "context"};
  for (auto it = o.constBegin(); it != o.constEnd(); ++it)
    if (!kKnown.contains(it.key())) return false;
  if (!NodeInt(o, "version", 0, 1000, &fFormatVersion) || !NodeInt(o, "operation", 0, 3, &fOperation) ||
      !NodeBool(o, "enabled", &fEnabled) || !NodeInt(o, "kind", INT32_MIN, INT32_MAX, &fKind) ||
      !NodeBool(o, "locked", &fLocked) || !NodeInt(o, "threads", 0, 1024, &fThreadCount) ||
      !NodeInt(o, "mode", INT32_MIN, INT32_MAX, &fSearchMode) || !NodeBool(o, "sourceOnline", &fSourceOnline))
    return false;
  const QJsonValue saved = o.value("savedSearch");
  if (!saved.isUndefined()) {
    if (!saved.isString() || saved.toString().size() > 256) return false;
    fSavedSearchId = saved.toString();
  }
  const QJsonValue context = o.value("context");
  if (!context.isUndefined()) {
    if (!context.isObject()) return false;
    const QJsonObject c = context.toObject();
    int32_t version = 0;
    bool show = false;
    if (!NodeInt(c, "version", 1, 1, &version) || version != 1 || !NodeBool(c, "showSubfolders", &show)) return false;
    if (!c.value("name").isString() || !c.value("guid").isString() || c.value("name").toString().size() > 4096 ||
        c.value("guid").toString().size() > 64)
      return false;
    QVExploreKey key;
    if (c.contains("key")) {
      if (!c.value("key").isObject()) return false;
      key = QVExploreKey::fromJson(c.value("key").toObject());
    }
    for (auto it = c.constBegin(); it != c.constEnd(); ++it)
      if (!QStringList{"version", "name", "guid", "showSubfolders", "key"}.contains(it.key())) return false;
    QVRef<QVExploreSearchContext> made(
        new QVExploreSearchContext(key, c.value("name").toString(), c.value("guid").toString(), show));
    setContext(made.get());
  }
  const QJsonValue params = o.value("params");
  if (!params.isUndefined() && (!params.isObject() || !fParams.fromJson(params.toObject(), budget))) return false;
  for (const char* side : {"left", "right"}) {
    const QJsonValue child = o.value(QLatin1String(side));
    if (child.isUndefined()) continue;
    if (!child.isObject()) return false;
    auto* node = new QVExploreSearchNode();
    if (!node->read(child.toObject(), depth + 1, budget)) {
      node->Release();
      return false;
    }
    if (side[0] == 'l')
      setLeftNode(node);
    else
      setRightNode(node);
    node->Release();
  }
  return true;
}

int QVExploreSearchNode::loadJson(const QJsonObject& object) {
  auto* fresh = new QVExploreSearchNode();
  int budget = kMaxCriteria;
  if (!fresh->read(object, 1, &budget)) {
    fresh->Release();
    return 1005;
  }
  fOperation = fresh->fOperation;
  fEnabled = fresh->fEnabled;
  fKind = fresh->fKind;
  fFormatVersion = fresh->fFormatVersion;
  fLocked = fresh->fLocked;
  fThreadCount = fresh->fThreadCount;
  fSearchMode = fresh->fSearchMode;
  fSourceOnline = fresh->fSourceOnline;
  fSavedSearchId = fresh->fSavedSearchId;
  fParams = fresh->fParams;
  setContext(fresh->fContext);
  setLeftNode(fresh->fLeft);
  setRightNode(fresh->fRight);
  fresh->Release();
  return 0;
}

int QVExploreSearchNode::loadJson(const QByteArray& data) {
  if (data.size() > 16 * 1024 * 1024) return 1005;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return 1005;
  return loadJson(doc.object());
}

int QVExploreSearchNode::loadPreset(const QVariant& preset) {
  const QVariantMap map = preset.toMap();
  if (!map.value("node").canConvert<QString>()) return 1005;
  return loadJson(map.value("node").toString().toUtf8());
}
