// The extras of one kind, read from the program's and the user's extras folders.
#include "KTZAssetCollection.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QIcon>
#include <QPixmap>
#include <QStandardItemModel>

#include <algorithm>

#include "QVImageLimits.h"
#include "QVLog.h"

namespace {

// The colour tables' folder holds text tables, not pictures; at most this large.
constexpr const char* kColorTablesFolder = "LUTs";
constexpr qint64 kColorTableFileLimit = 16 * 1024 * 1024;

bool AssetWithinPixelLimit(const QSize& size) {
  if (size.width() <= 0 || size.height() <= 0) return false;
  const int64_t limit = QVImageGetPixelLimit();
  return int64_t(size.width()) <= limit / int64_t(size.height());
}

// Whether path lies inside folder once links are followed (both made canonical).
bool AssetInside(const QString& path, const QString& folder) {
  const QString real = QFileInfo(path).canonicalFilePath();
  return !real.isEmpty() && !folder.isEmpty() && real.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

KTZAssetCollection::KTZAssetCollection(const QString& kindFolder, const QString& factoryRoot, const QString& userRoot)
    : fKind(kindFolder), fRoots{factoryRoot, userRoot} {}

int KTZAssetCollection::load() {
  fItems.clear();
  loadSide(fRoots[0], false);
  loadSide(fRoots[1], true);
  return int(fItems.size());
}

void KTZAssetCollection::loadSide(const QString& root, bool user) {
  if (root.isEmpty() || fKind.isEmpty()) return;
  const QDir kind(QDir(root).filePath(fKind));
  const QString inside = QFileInfo(kind.path()).canonicalFilePath();
  if (inside.isEmpty()) return;
  const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
  for (const QFileInfo& category : kind.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, order)) {
    if (!AssetInside(category.filePath(), inside)) {
      QVLogUTF8("KTZAssetCollection: %s leads outside the extras and is left out", qPrintable(category.filePath()));
      continue;
    }
    for (const QFileInfo& file : QDir(category.filePath()).entryInfoList(QDir::Files, order)) {
      const QString path = file.filePath();
      if (!AssetInside(path, inside)) {
        QVLogUTF8("KTZAssetCollection: %s leads outside the extras and is left out", qPrintable(path));
        continue;
      }
      if (fKind == QLatin1String(kColorTablesFolder)) {
        // Colour tables are text; what they hold is read (with its own limits) when one is used.
        const QString suffix = file.suffix().toLower();
        if (suffix != QLatin1String("cube") && suffix != QLatin1String("3dl")) {
          QVLogUTF8("KTZAssetCollection: %s is not a .cube or .3dl table and is left out", qPrintable(path));
          continue;
        }
        if (file.size() > kColorTableFileLimit) {
          QVLogUTF8("KTZAssetCollection: %s is larger than 16 MB and is left out (1005)", qPrintable(path));
          continue;
        }
        fItems.append({category.fileName(), file.completeBaseName(), user, path});
        continue;
      }
      QImageReader reader(path);
      const QSize size = reader.canRead() ? reader.size() : QSize();
      if (!size.isValid()) {
        QVLogUTF8("KTZAssetCollection: %s is not a picture and is left out", qPrintable(path));
        continue;
      }
      if (!AssetWithinPixelLimit(size)) {
        QVLogUTF8("KTZAssetCollection: %s passes the pixel limit and is left out (1002)", qPrintable(path));
        continue;
      }
      fItems.append({category.fileName(), file.completeBaseName(), user, path});
    }
  }
}

QStringList KTZAssetCollection::categories(bool user) const {
  QStringList names;
  for (const KTZAssetItem& item : fItems)
    if (item.user == user && !names.contains(item.category)) names << item.category;
  return names;
}

void KTZAssetCollection::loadCategoryComboWithFileData(QComboBox* combo, const QString& heading) const {
  if (!combo) return;
  combo->clear();
  for (const QString& name : categories(false)) combo->addItem(name, false);
  const QStringList mine = categories(true);
  if (mine.isEmpty()) return;
  combo->addItem(heading, QVariant());
  // The heading stands over the user's categories; it is not one to choose.
  if (auto* model = qobject_cast<QStandardItemModel*>(combo->model()))
    if (QStandardItem* entry = model->item(combo->count() - 1)) entry->setEnabled(false);
  for (const QString& name : mine) combo->addItem(name, true);
}

void KTZAssetCollection::loadItemComboWithFileData(const QString& category, bool user, QComboBox* combo) const {
  if (!combo) return;
  combo->clear();
  for (const KTZAssetItem& item : fItems)
    if (item.user == user && item.category == category) combo->addItem(item.name, item.path);
}

void KTZAssetCollection::loadStandardItemModel(QStandardItemModel* model, int columns) const {
  if (!model) return;
  columns = std::max(columns, 1);
  for (const bool user : {false, true})
    for (const QString& name : categories(user)) {
      auto* category = new QStandardItem(name);
      category->setData(user, Qt::UserRole + 2);
      category->setSelectable(false);
      QList<QStandardItem*> row;
      auto flush = [&] {
        if (row.isEmpty()) return;
        category->appendRow(row);
        row.clear();
      };
      for (const KTZAssetItem& item : fItems) {
        if (item.user != user || item.category != name) continue;
        // The icon is read small: a large picture costs no more than its thumbnail.
        QImageReader reader(item.path);
        const QSize size = reader.size();
        if (size.isValid()) reader.setScaledSize(size.scaled(48, 48, Qt::KeepAspectRatio));
        const QImage picture = reader.read();
        auto* cell = new QStandardItem(QIcon(QPixmap::fromImage(picture)), item.name);
        cell->setToolTip(item.name);
        cell->setData(QFileInfo(item.path).fileName(), Qt::UserRole + 1);
        row.append(cell);
        if (row.size() == columns) flush();
      }
      flush();
      model->appendRow(category);
    }
}

bool KTZAssetCollection::itemWithCategoryCopy(const QString& category, const QString& name, bool user,
                                              KTZAssetItem* out) const {
  for (const KTZAssetItem& item : fItems)
    if (item.user == user && item.category.compare(category, Qt::CaseInsensitive) == 0 &&
        item.name.compare(name, Qt::CaseInsensitive) == 0) {
      if (out) *out = item;
      return true;
    }
  return false;
}

bool KTZAssetCollection::firstCategoryWithItemCopy(KTZAssetItem* out) const {
  if (fItems.isEmpty()) return false;
  if (out) *out = fItems.first();
  return true;
}
