// The filter pane's asset side: the extras collections it borrows, the category and name combos
// filled from them, a stored selection resolved again after the extras changed, the film-grain
// combo, and control tables made from a template for the filter class the pane is built for.
#include "QVCoreStackPane.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "IQVModuleCtrlr.h"
#include "KTZAssetCollection.h"
#include "QVCoreFilter.h"
#include "QVCoreFilterFilmGrain.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"

namespace {
// The heading over the user's own categories, per kind.
const char* const kAssetHeadings[KTZAssetMgr::kKinds] = {QT_TRANSLATE_NOOP("QVCoreStackPane", "--- My Textures ---"),
                                                         QT_TRANSLATE_NOOP("QVCoreStackPane", "--- My Borders ---"),
                                                         QT_TRANSLATE_NOOP("QVCoreStackPane", "--- My LUTs ---"),
                                                         QT_TRANSLATE_NOOP("QVCoreStackPane", "--- My Sun Flares ---"),
                                                         QT_TRANSLATE_NOOP("QVCoreStackPane", "--- My Skys ---"),
                                                         QT_TRANSLATE_NOOP("QVCoreStackPane", "--- My Brushes ---"),
                                                         QT_TRANSLATE_NOOP("QVCoreStackPane", "--- My Backgrounds ---"),
                                                         QT_TRANSLATE_NOOP("QVCoreStackPane", "--- My Watermarks ---")};
}  // namespace

// Setting the same manager again keeps the collections already borrowed. On a real change the
// release has to come before the assignment, because releaseAssets() hands them back through
// fAssetMgr; the new manager is then asked lazily, by assetCollection().
void QVCoreStackPane::setAssetMgr(KTZAssetMgr* manager) {
  if (manager == fAssetMgr) return;
  releaseAssets();  // what the old manager lent goes back to it
  fAssetMgr = manager;
}

// A non-null slot stands for one outstanding borrow, so each acquireCollection() is paired with
// one releaseCollection(). The slot is cleared first, and a second call finds nothing left to
// return.
void QVCoreStackPane::releaseAssets() {
  for (int kind = 0; kind < KTZAssetMgr::kKinds; ++kind) {
    if (!fAssets[kind]) continue;
    fAssets[kind] = nullptr;
    if (fAssetMgr) fAssetMgr->releaseCollection(KTZAssetMgr::Kind(kind));
  }
}

// Borrows on first use and keeps the collection in the kind's slot. A failed acquire leaves the
// slot null, so the next call tries again. Callers must expect null for a kind out of range,
// without a manager, or when the acquire gives nothing.
KTZAssetCollection* QVCoreStackPane::assetCollection(KTZAssetMgr::Kind kind) {
  if (kind < 0 || kind >= KTZAssetMgr::kKinds) return nullptr;
  if (!fAssets[kind] && fAssetMgr) fAssets[kind] = fAssetMgr->acquireCollection(kind);
  return fAssets[kind];
}

// The heading lookup needs no range check of its own: assetCollection() returns null for a kind
// outside the table. Without a collection the combo keeps what it had.
void QVCoreStackPane::populateCategoryComboBox(KTZAssetMgr::Kind kind, QComboBox* combo) {
  if (KTZAssetCollection* collection = assetCollection(kind))
    collection->loadCategoryComboWithFileData(combo,
                                              QCoreApplication::translate("QVCoreStackPane", kAssetHeadings[kind]));
}

void QVCoreStackPane::populateNameComboBox(KTZAssetMgr::Kind kind, const QString& category, bool user,
                                           QComboBox* combo) {
  if (KTZAssetCollection* collection = assetCollection(kind))
    collection->loadItemComboWithFileData(category, user, combo);
}

// The three references are both the stored selection and the result. If the selection still
// exists, just the name is refreshed from the item; otherwise all three come from the first
// category that has an item. With no collection or no item at all they stay as they were.
void QVCoreStackPane::reloadAsset(KTZAssetMgr::Kind kind, QString& category, QString& name, bool& user) {
  if (kind < 0 || kind >= KTZAssetMgr::kKinds) return;
  // The collection the pane holds may predate the change: borrowed afresh.
  if (fAssets[kind]) {
    fAssets[kind] = nullptr;
    if (fAssetMgr) fAssetMgr->releaseCollection(kind);
  }
  KTZAssetCollection* collection = assetCollection(kind);
  if (!collection) {
    QV_LOG_EVENT(1026);
    return;
  }
  QVRef<KTZAssetItem> item;
  if (collection->itemWithCategoryCopy(category, name, user, &item)) {
    name = item->name();
    return;
  }
  if (!collection->firstCategoryWithItemCopy(&item)) return;
  category = item->category();
  name = item->name();
  user = item->user();
}

void QVCoreStackPane::populateFilmGrainComboBox(ZarvoComboBox& combo) {
  // Two or more entries mean the combo was filled before, so the files are not listed again.
  if (combo.count() > 1) return;
  QStringList names;
  QString suffix;
  QVCoreFilter::loadFiles(QVCoreFilterFilmGrain::getFilmGrainPath(), names, suffix);
  combo.addItem(QCoreApplication::translate("QVCoreStackPane", "None"), QString());
  // The entry shows the bare name, while its data carries the name with the suffix; "None" carries
  // an empty string instead.
  for (const QString& name : names) combo.addItem(name, name + suffix);
}

// One template serves two filter classes. With useFirst true and firstClassID "A", a "stack_item"
// equal to the placeholder becomes "A", while an entry naming another item passes through
// unchanged. outDoc is replaced in every case: text that is null, malformed or not an array gives
// an empty table.
void QVCoreStackPane::createControlInfo(bool useFirst, const char* jsonText, const QString& firstClassID,
                                        const QString& secondClassID, QJsonDocument& outDoc) {
  static const QString kPlaceholder = QStringLiteral("QVCoreFilter_NeedToSet");
  QJsonParseError error{};
  const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray(jsonText ? jsonText : ""), &error);
  QJsonArray table;
  if (error.error == QJsonParseError::NoError && parsed.isArray()) {
    for (QJsonValue value : parsed.array()) {
      if (value.isObject()) {
        QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("stack_item")).toString() == kPlaceholder)
          entry.insert(QStringLiteral("stack_item"), useFirst ? firstClassID : secondClassID);
        // entry is a detached copy, so the edit reaches the table only by being put back into
        // value before the append.
        value = entry;
      }
      table.append(value);
    }
  }
  outDoc.setArray(table);
}
