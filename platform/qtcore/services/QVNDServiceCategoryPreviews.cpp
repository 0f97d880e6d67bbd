// The preset service's category pictures: PNGs kept in the settings database beside the photos'
// records, under a holder of their own and the category's uuid.
#include <QBuffer>
#include <QImage>

#include "QVCoreTypes.h"
#include "QVNDService.h"
#include "QVNDSettingsStore.h"

namespace {
// The holder the category pictures are filed under (no photo has this identifier).
const QString kCategoryPreviewHolder = QStringLiteral("category-previews");
}  // namespace

int QVNDService::saveCategoryPreview(const QString& categoryUuid, const QImage& picture, const QString& context) {
  // No listener hears of category pictures yet: the context names the caller only.
  (void)context;
  if (categoryUuid.isEmpty() || picture.isNull() || picture.width() > kCategoryPreviewMaxSide ||
      picture.height() > kCategoryPreviewMaxSide)
    return kQVResultBadParam;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return 1003;
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  QVNDSettingsStore::Row row;
  row.data = png;
  row.usage = kUsageCategoryPreview;
  row.uuid = categoryUuid;
  return held->write(kCategoryPreviewHolder, categoryUuid, row);
}

int QVNDService::categoryPreview(const QString& categoryUuid, QImage& outPicture) {
  outPicture = QImage();
  if (categoryUuid.isEmpty()) return 0;
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  QVNDSettingsStore::Row row;
  bool found = false;
  if (const int err = held->read(kCategoryPreviewHolder, categoryUuid, &row, &found)) return err;
  if (found && row.usage == kUsageCategoryPreview) outPicture.loadFromData(row.data, "PNG");
  return 0;
}
