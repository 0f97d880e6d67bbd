// The service's intake of a folder of preset files: their category chains made where missing, the
// presets stored, then the categories' preview pictures.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "QVNDPresetFile.h"
#include "QVNDService.h"

namespace {

// Runs two intakes that both end in savePreset and differ in where the category comes from. The
// folder intake sorts entries by extension, ignoring case, rebuilds the category chain a file
// names, stores the preset and takes the PNG previews last. The file-list intake puts what it
// stores into one category that must already be kept. Either way an unfit file is noted in the
// report's refused list and the rest go on, so a return of 0 means the run finished, not that
// anything was stored.
bool IsPresetFile(const QString& name) {
  return name.endsWith(QVNDService::kRawPresetExtension, Qt::CaseInsensitive) ||
         name.endsWith(QVNDService::kRawResizePresetExtension, Qt::CaseInsensitive);
}

QString Why(const QString& name, const QString& why) { return name + QStringLiteral(": ") + why; }

}  // namespace

int QVNDService::ingestPresetFolder(const QString& folder, const QString& fallbackCategory, IngestReport& out) {
  out = IngestReport();
  const QFileInfo where(folder);
  if (folder.isEmpty() || !where.isDir() || where.isSymLink()) return 1005;
  // Folders, hidden and system entries are listed too, so that unfit ones are reported as refused
  // instead of being passed over in silence.
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                 QDir::Name);
  QList<QFileInfo> previews;
  for (const QFileInfo& entry : entries) {
    const QString name = entry.fileName();
    const bool presetFile = IsPresetFile(name);
    const bool preview = name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
    if (!presetFile && !preview) {
      out.refused << Why(name, QStringLiteral("not a preset file"));
      continue;
    }
    if (entry.isSymLink() || !entry.isFile()) {
      out.refused << Why(name, QStringLiteral("not a plain file"));
      continue;
    }
    if (preview) {
      // Held for the second loop, because the category a picture belongs to may be made by a
      // preset file that comes later in this one.
      previews << entry;
      continue;
    }
    QVNDPresetFile::Contents contents;
    if (QVNDPresetFile::read(entry.filePath(), contents) != 0) {
      out.refused << Why(name, QStringLiteral("not a preset file this version reads"));
      continue;
    }
    QVNDPresetWrapper* preset = contents.preset.get();
    if (preset->usage() != QVNDPresetWrapper::kUsageFilterPreset && preset->usage() != QVNDPresetCategory::kUsagePreset) {
      out.refused << Why(name, QStringLiteral("not a preset or a style"));
      continue;
    }
    // The chain from the top down: each made unless kept, in the one above it.
    int err = 0;
    // With categories [leaf, middle, top] the indexes run 2, 1, 0, so a parent is kept before its
    // child is saved. The first error ends the walk, and categories already made stay.
    for (qsizetype c = contents.categories.size() - 1; c >= 0 && err == 0; --c) {
      QVNDPresetCategory* category = contents.categories[c].get();
      if (category->usage() != preset->usage() && category->usage() != QVNDPresetCategory::kUsagePreset &&
          category->usage() != QVNDPresetWrapper::kUsageFilterPreset)
        category->setUsage(preset->usage());
      QVNDPresetCategory* kept = nullptr;
      getCategoryCopy(category->usage(), category->uuid(), QString(), kept);
      // The temporary QVRef takes over the looked-up copy and releases it at once. A category
      // already kept is left as it is, whatever the file says of it.
      if (QVRef<QVNDPresetCategory>(kept)) continue;
      // The topmost category may name a parent the file does not carry; if that parent is not kept
      // either, the category becomes a top-level one instead of pointing at nothing.
      if (c == contents.categories.size() - 1 && !category->parentUuid().isEmpty()) {
        QVNDPresetCategory* parent = nullptr;
        getCategoryCopy(category->usage(), category->parentUuid(), QString(), parent);
        if (!QVRef<QVNDPresetCategory>(parent)) category->setParentUuid(QString());
      }
      if ((err = saveCategory(category, QString())) == 0) ++out.categoriesMade;
    }
    if (err == 0 && preset->categories().isEmpty()) {
      if (fallbackCategory.isEmpty()) {
        out.refused << Why(name, QStringLiteral("no category to keep it in"));
        continue;
      }
      preset->setCategories({fallbackCategory});
    }
    if (err == 0) err = savePreset(preset, true, QString());
    if (err != 0) {
      out.refused << Why(name, QStringLiteral("not stored (%1)").arg(err));
      continue;
    }
    ++out.stored;
  }
  for (const QFileInfo& entry : previews) {
    // The picture's name without its last suffix is taken as the category's uuid: "a.b.png" looks
    // up "a.b".
    const QString uuid = entry.completeBaseName();
    QVNDPresetCategory* kept = nullptr;
    for (int usage : {int(QVNDPresetCategory::kUsagePreset), int(QVNDPresetWrapper::kUsageFilterPreset)})
      if (!kept) getCategoryCopy(usage, uuid, QString(), kept);
    if (!QVRef<QVNDPresetCategory>(kept)) {
      out.refused << Why(entry.fileName(), QStringLiteral("no category of that name"));
      continue;
    }
    // The size is read before the pixels: a picture larger than a preview is never decoded.
    QImageReader reader(entry.filePath(), "png");
    const QSize size = reader.size();
    QImage picture;
    // An unreadable size or an oversized side leaves the picture null, and the next check refuses
    // it.
    if (size.isValid() && size.width() <= kCategoryPreviewMaxSide && size.height() <= kCategoryPreviewMaxSide)
      picture = reader.read();
    if (picture.isNull() || saveCategoryPreview(uuid, picture, QString()) != 0) {
      out.refused << Why(entry.fileName(), QStringLiteral("not a preview picture"));
      continue;
    }
    ++out.previews;
  }
  return 0;
}

int QVNDService::ingestPresetFilesInto(const QStringList& files, const QString& intoCategory, IngestReport& out,
                                       const IngestRules& rules) {
  out = IngestReport();
  if (intoCategory.isEmpty()) return 1005;
  QVNDPresetCategory* kept = nullptr;
  getCategoryCopy(QVNDPresetCategory::kUsagePreset, intoCategory, QString(), kept);
  if (!QVRef<QVNDPresetCategory>(kept)) return 1016;
  for (const QString& path : files) {
    const QFileInfo entry(path);
    const QString name = entry.fileName();
    if (entry.isSymLink() || !entry.isFile()) {
      out.refused << Why(name, QStringLiteral("not a plain file"));
      continue;
    }
    // The size is asked before anything is read; the reader's own bound holds a file that grows.
    if (rules.maxFileBytes > 0 && entry.size() > rules.maxFileBytes) {
      // 1 << 20 is 1048576, so a bound of 1572864 bytes is reported as 1.5 MB.
      out.refused << Why(name, QStringLiteral("larger than %1 MB").arg(double(rules.maxFileBytes) / (1 << 20)));
      continue;
    }
    QVNDPresetFile::Contents contents;
    if (QVNDPresetFile::read(path, contents) != 0) {
      out.refused << Why(name, QStringLiteral("not a preset file this version reads"));
      continue;
    }
    QVNDPresetWrapper* preset = contents.preset.get();
    // A refuse rule takes the place of the usage check below rather than adding to it, so the rule
    // alone decides whether styles are let in.
    if (rules.refuse) {
      const QString why = rules.refuse(*preset);
      if (!why.isEmpty()) {
        out.refused << Why(name, why);
        continue;
      }
    } else if (preset->usage() != QVNDPresetCategory::kUsagePreset) {
      out.refused << Why(name, QStringLiteral("a style, not a preset"));
      continue;
    }
    // Whatever categories the file names are replaced, so this intake makes none.
    preset->setCategories({intoCategory});
    if (const int err = savePreset(preset, true, QString())) {
      out.refused << Why(name, QStringLiteral("not stored (%1)").arg(err));
      continue;
    }
    ++out.stored;
  }
  return 0;
}
