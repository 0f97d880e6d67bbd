// The filters browser's model.
#include "QVNDStylesModelAdapter.h"

#include <QSet>
#include <QStringList>

#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemFile.h"

namespace {
// The cells' keys name no catalogue item: a remote key of the model's own prefix, the filter's
// index and, for a style's cell, the style's.
const QString kStyleKeyPrefix = QStringLiteral("effects-filter:");

// The filter and style indices of a key ("prefix F" or "prefix F:S"); false for another key.
bool ParseStyleKey(const QVExploreKey& key, int& filter, int& style) {
  // Set before any test, so a key with one part leaves style at -1. After a false return the two
  // may hold partial values: "effects-filter:2:x" leaves filter at 2.
  filter = style = -1;
  if (key.origin() != QVExploreKey::kOriginSync) return false;
  const QString remote = key.remoteIdentifier();
  if (!remote.startsWith(kStyleKeyPrefix)) return false;
  // Preset keys share the sync origin, so the prefix tells these apart. "effects-filter:3:1" gives
  // "3" and "1"; nothing after the prefix gives one empty part, which toInt refuses.
  const QStringList parts = remote.mid(kStyleKeyPrefix.size()).split(QLatin1Char(':'));
  if (parts.size() > 2) return false;
  bool ok = false;
  filter = parts[0].toInt(&ok);
  if (!ok || filter < 0) return false;
  if (parts.size() == 2) {
    style = parts[1].toInt(&ok);
    if (!ok || style < 0) return false;
  }
  return true;
}
}  // namespace

QVNDStylesModelAdapter::QVNDStylesModelAdapter(QObject* parent) : QVNDModelAdapter(parent) {}

QVNDStylesModelAdapter::~QVNDStylesModelAdapter() = default;

// Pictures are held by index, so they cannot outlive the list they were numbered by. Dropped
// entries shift later ones: A, A, B is stored as A at 0 and B at 1, so the caller's own positions
// may not fit. Keys of earlier scenes hold the old indices too.
void QVNDStylesModelAdapter::setFilters(const QList<Filter>& filters) {
  fFilters.clear();
  fPictures.clear();
  QSet<QString> seen;
  for (const Filter& filter : filters) {
    if (filter.name.isEmpty() || seen.contains(filter.name)) continue;
    seen.insert(filter.name);
    fFilters.append(filter);
  }
}

ZarvoBrowserControllerScene* QVNDStylesModelAdapter::createFiltersScene() const {
  auto* scene = new ZarvoBrowserControllerScene();
  for (int i = 0; i < fFilters.size(); ++i) {
    auto* item = new ZarvoBrowserModelItemFile();
    item->setKey(keyOfFilter(i));
    scene->push_back(item);
    item->Release();
  }
  return scene;
}

ZarvoBrowserControllerScene* QVNDStylesModelAdapter::createStylesScene(int filter) const {
  auto* scene = new ZarvoBrowserControllerScene();
  // The filter's range is tested before its styles are read, so an unknown filter ends the loop at
  // once.
  for (int i = 0; filter >= 0 && filter < fFilters.size() && i < fFilters[filter].styles.size(); ++i) {
    auto* item = new ZarvoBrowserModelItemFile();
    item->setKey(keyOfStyle(filter, i));
    scene->push_back(item);
    item->Release();
  }
  return scene;
}

QVExploreKey QVNDStylesModelAdapter::keyOfFilter(int index) const {
  if (index < 0 || index >= fFilters.size()) return {};
  return QVExploreKey(QVExploreKey::kOriginSync, kStyleKeyPrefix + QString::number(index));
}

QVExploreKey QVNDStylesModelAdapter::keyOfStyle(int filter, int style) const {
  if (filter < 0 || filter >= fFilters.size() || style < 0 || style >= fFilters[filter].styles.size()) return {};
  return QVExploreKey(QVExploreKey::kOriginSync,
                      kStyleKeyPrefix + QString::number(filter) + QLatin1Char(':') + QString::number(style));
}

// A filter's own key has style -1, which passes the last test. With three styles, style 2 is
// accepted, while style 3 makes the whole key unknown.
int QVNDStylesModelAdapter::filterOfKey(const QVExploreKey& key) const {
  int filter = -1, style = -1;
  if (!ParseStyleKey(key, filter, style) || filter >= fFilters.size()) return -1;
  return style < fFilters[filter].styles.size() ? filter : -1;
}

// -1 also stands for an unknown key; filterOfKey tells that from a filter's own cell.
int QVNDStylesModelAdapter::styleOfKey(const QVExploreKey& key) const {
  int filter = -1, style = -1;
  if (!ParseStyleKey(key, filter, style) || filter >= fFilters.size()) return -1;
  return style < fFilters[filter].styles.size() ? style : -1;
}

int QVNDStylesModelAdapter::filterNamed(const QString& name) const {
  for (int i = 0; i < fFilters.size(); ++i)
    if (fFilters[i].name == name) return i;
  return -1;
}

// fPictures here is this class's own map by filter index, apart from the base's by preset id.
void QVNDStylesModelAdapter::setFilterPicture(int index, const QImage& picture) {
  if (index < 0 || index >= fFilters.size()) return;
  fPictures.insert(index, picture);
}

// A style's key finds its filter's picture. An unknown key looks up -1, which setFilterPicture
// never stores, and so gives a null image.
QImage QVNDStylesModelAdapter::imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext*, const QSize&, bool) {
  return fPictures.value(filterOfKey(key));
}

QString QVNDStylesModelAdapter::labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType) {
  // This check comes first because it also proves the style in range, which the lookup below
  // relies on.
  const int index = filterOfKey(key);
  if (index < 0) return QString();
  const int style = styleOfKey(key);
  return style < 0 ? fFilters[index].name : fFilters[index].styles[style];
}

QString QVNDStylesModelAdapter::getTooltipByID(const QVExploreKey& key) { return labelForItem(key, 0); }
