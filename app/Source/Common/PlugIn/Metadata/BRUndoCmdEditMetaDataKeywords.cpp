// The metadata edit's keyword changes: keywords added to, removed from or replacing each photo's
// own through the catalogue's keyword calls, the photos' lists kept so that undo gives them back.
#include <QSet>

#include <iterator>

#include "BRGridControllerBase.h"
#include "BRUndoCmdEditMetaData.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {

using Model = QVExploreHierarchicalKeywordsModel;

// Photos written per catalogue write (the progress moves and a cancel is seen between them).
constexpr int kKeywordPhotosPerWrite = 250;

}  // namespace

bool BRUndoCmdEditMetaData::isKeywordChange() const {
  const BREditMetaDataType type = fChange.metaDataType();
  return type == BREditMetaDataTypeAddKeywords || type == BREditMetaDataTypeRemoveKeywords ||
         type == BREditMetaDataTypeKeywordsText;
}

QStringList BRUndoCmdEditMetaData::keywordValues(BREditMetaDataType type, const QVariant& value) {
  QStringList given;
  if (value.typeId() == QMetaType::QStringList)
    given = value.toStringList();
  else if (type == BREditMetaDataTypeRemoveKeywords)
    given = {value.toString()};
  else
    given = value.toString().split(QLatin1Char(','));
  QStringList out;
  QSet<QString> seen;
  for (const QString& keyword : std::as_const(given)) {
    const QString path = Model::condenseHierarchicalKeyword(keyword.trimmed());
    if (!Model::isValidKeyword(path) || seen.contains(path)) continue;
    seen.insert(path);
    out.append(path);
  }
  return out;
}

int BRUndoCmdEditMetaData::runKeywordKeys(QVExploreService* service, bool redo, bool* cancelled) {
  fNeedsReinit = false;
  fNeedsResort = false;
  if (!service) return 1063;
  const QString source = QString::fromLatin1(redo ? kRedoSource : kUndoSource);
  int rc = 0;
  if (redo) {
    const BREditMetaDataType type = fChange.metaDataType();
    QStringList values = keywordValues(type, fChange.value());
    // Added keywords take the form the catalogue holds them in already.
    if (type != BREditMetaDataTypeRemoveKeywords) values = service->normalizeKeywordsToMKL(values);
    fKeywordsBefore.clear();
    QVExploreService::KeywordLists after;
    for (const QVExploreKey& key : std::as_const(fKeys)) {
      QStringList carried;
      rc = service->keywordsOf(key, &carried);
      if (rc != 0) break;
      QStringList changed;
      if (type == BREditMetaDataTypeAddKeywords) {
        changed = carried;
        for (const QString& keyword : std::as_const(values))
          if (!changed.contains(keyword)) changed.append(keyword);
      } else if (type == BREditMetaDataTypeRemoveKeywords) {
        changed = Model::withoutKeywords(carried, values, false);
      } else {
        changed = values;
      }
      if (changed.size() > QVExploreService::kMaxKeywordsPerPhoto) {
        rc = 1005;  // nothing is stored for any photo
        break;
      }
      if (changed == carried) continue;
      fKeywordsBefore.insert(key, carried);
      after.insert(key, changed);
    }
    if (rc != 0) {
      fKeywordsBefore.clear();
      if (rc != 1007) QVLogEvent(rc, "BRUndoCmdEditMetaData", __LINE__);
      return rc;
    }
    // Written a few hundred photos at a time, so that the progress moves and can be cancelled.
    QVExploreService::KeywordLists part;
    int done = 0;
    for (auto it = after.constBegin(); it != after.constEnd() && !*cancelled; ++it) {
      part.insert(it.key(), it.value());
      ++done;
      if (part.size() < kKeywordPhotosPerWrite && std::next(it) != after.constEnd()) continue;
      rc = service->restoreKeywords(part, {}, {}, source);
      part.clear();
      if (rc != 0) break;
      if (fProgress && QVProgressDoProgressUpdateStage(fProgress, done) == 1007) *cancelled = true;
    }
  } else {
    QVExploreService::KeywordLists part;
    for (auto it = fKeywordsBefore.constBegin(); it != fKeywordsBefore.constEnd(); ++it) {
      part.insert(it.key(), it.value());
      if (part.size() < kKeywordPhotosPerWrite && std::next(it) != fKeywordsBefore.constEnd()) continue;
      rc = service->restoreKeywords(part, {}, {}, source);
      part.clear();
      if (rc != 0) break;
    }
  }
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, "BRUndoCmdEditMetaData", __LINE__);
    return rc;
  }
  manageGrid();
  if (fGrid)
    for (const QVExploreKey& key : std::as_const(fKeys)) fGrid->scheduleBrowserItemMetaDataUpdate(key);
  return 0;
}
