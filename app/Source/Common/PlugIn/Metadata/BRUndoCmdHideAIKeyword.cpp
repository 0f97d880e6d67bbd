// Hiding and showing a photo's recognised keyword in its catalogue record.
#include "BRUndoCmdHideAIKeyword.h"

#include <QJsonArray>
#include <QJsonObject>

#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {

// Switches the visible flag of one recognition result in a photo's JSON record. redo and undo go
// through apply, which chooses the search by identifier or by text. Both searches end in the same
// read, change and write of a catalogue copy. The command holds only the photo's key and the names
// to search for, so undo sets the flag to true and doesn't bring back a stored value.
void HideAILog(int code, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, "BRUndoCmdHideAIKeyword", line);
}

// The record with the visible flag of the classifier's first result whose field equals what set;
// false when there is none such.
bool HideAISetVisible(QJsonObject& record, const QString& classifier, const QString& field, const QString& what,
                      bool visible) {
  // toObject and toArray give copies, so a change has to be put back level by level: result into
  // results, results into all, all into the record. Leaving one out would lose the change.
  QJsonObject all = record.value(QLatin1String(BRUndoCmdHideAIKeyword::kAIKeywordsKey)).toObject();
  QJsonArray results = all.value(classifier).toArray();
  for (int i = 0; i < results.size(); ++i) {
    QJsonObject result = results.at(i).toObject();
    // The text must match exactly, including case. Given cat and dog, a search for dog passes
    // index 0 and replaces index 1.
    if (result.value(field).toString() != what) continue;
    result.insert(QStringLiteral("visible"), visible);
    results.replace(i, result);
    all.insert(classifier, results);
    record.insert(QLatin1String(BRUndoCmdHideAIKeyword::kAIKeywordsKey), all);
    return true;
  }
  // Also reached when the record has no results for this classifier, as the array is then empty.
  return false;
}

int HideAISetVisible(const QVExploreKey& key, const QString& classifier, const QString& field, const QString& what,
                     bool visible) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  QVExploreBaseItem* item = nullptr;
  int rc = service->readCopy(key, QVExploreService::kReadMetadata, &item);
  HideAILog(rc, __LINE__);
  bool changed = false;
  // The type check is what allows the static cast below.
  if (item && QVExploreService::isPhotoAnalog(item->type())) {
    auto* media = static_cast<QVExploreMediaItem*>(item);
    QVExploreItemLocker lock(media);
    QJsonObject record = media->metadata();
    changed = HideAISetVisible(record, classifier, field, what, visible);
    if (changed) media->setMetadata(record);
  }
  // When no result matched, nothing is written and the code of the read is returned, which is 0
  // for a photo that was read well.
  if (changed) {
    rc = service->update(item, 0, QStringLiteral("BRUndoCmdHideAIKeyword"));
    HideAILog(rc, __LINE__);
  }
  // Released only after update, which still needs the item.
  if (item) item->Release();
  return rc;
}

}  // namespace

BRUndoCmdHideAIKeyword::BRUndoCmdHideAIKeyword(const QVExploreKey& key) : fKey(key) {}

BRUndoCmdHideAIKeyword::~BRUndoCmdHideAIKeyword() = default;

// The classifier is shared with setLabel, so the later of the two calls decides it.
void BRUndoCmdHideAIKeyword::setID(const QString& classifier, const QString& id) {
  fClassifier = classifier;
  fID = id;
}

void BRUndoCmdHideAIKeyword::setLabel(const QString& classifier, const QString& value) {
  fClassifier = classifier;
  fValue = value;
}

void BRUndoCmdHideAIKeyword::apply(bool visible) {
  // The identifier goes first when both were set. With neither set, nothing is read or written.
  if (!fID.isEmpty())
    setVisibleByID(fKey, fClassifier, fID, visible);
  else if (!fValue.isEmpty())
    setVisibleByValue(fKey, fClassifier, fValue, visible);
}

void BRUndoCmdHideAIKeyword::redo() { apply(false); }

void BRUndoCmdHideAIKeyword::undo() { apply(true); }

int BRUndoCmdHideAIKeyword::setVisibleByID(const QVExploreKey& key, const QString& classifier, const QString& id,
                                           bool visible) {
  return HideAISetVisible(key, classifier, QStringLiteral("id"), id, visible);
}

int BRUndoCmdHideAIKeyword::setVisibleByValue(const QVExploreKey& key, const QString& classifier,
                                              const QString& value, bool visible) {
  return HideAISetVisible(key, classifier, QStringLiteral("value"), value, visible);
}
