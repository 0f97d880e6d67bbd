// The preset category export: the category tree's presets and previews, the user extras their
// settings name, then the package written from the staging folder and the staging folder removed.
#include "HMUndoCmdExportPresetCategory.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProgressDialog>
#include <QUuid>

#include <climits>
#include <functional>

#include "CBaseZipWriter.h"
#include "HMAssetMgr.h"
#include "HMUtils.h"
#include "PCStackArchive.h"
#include "QVCoreFilterSunFlare.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVNDPresetFile.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

const QString kRawPresets = QStringLiteral("Raw Presets");

QString NewUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// A name from preset data or the store that may become one path component: legal, and not
// empty, "." or "..".
QString LegalName(const QString& name) {
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
  QVQtCF::Ref<CFStringRef> legal(text.get() ? QVFileMgrCreateLegalFileName(text.get()) : nullptr);
  const QString out = legal.get() ? QVQtCF::toQString(legal.get()) : QString();
  return out == QLatin1String(".") || out == QLatin1String("..") ? QString() : out;
}

bool IsComponent(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// A free file name for stem + extension in folder: the stem made legal, then " 2", " 3" ... as
// needed.
QString UniqueFile(const QString& folder, const QString& stem, const QString& extension) {
  QString legal = LegalName(stem).trimmed();
  // A name starting with "." is hidden, and the package's listing would leave the file out ("..
  // up" of a preset named "../up"); one too long for a folder would not be written at all.
  while (legal.startsWith(QLatin1Char('.'))) legal = legal.mid(1).trimmed();
  constexpr int kCounterRoom = 7;  // " 99999"
  while (!legal.isEmpty() && QFile::encodeName(legal + extension).size() + kCounterRoom > NAME_MAX) {
    legal.chop(1);
    if (!legal.isEmpty() && legal.back().isHighSurrogate()) legal.chop(1);
  }
  legal = legal.trimmed();
  if (legal.isEmpty()) legal = QStringLiteral("Preset");
  QString candidate = legal + extension;
  for (int n = 2; QFileInfo::exists(folder + QLatin1Char('/') + candidate) && n < 100000; ++n)
    candidate = QStringLiteral("%1 %2%3").arg(legal).arg(n).arg(extension);
  return folder + QLatin1Char('/') + candidate;
}

// One extra a preset's settings name: the kind's folder, its category and name.
struct UsedExtra {
  QString kind;
  QString category;
  QString name;
};

// The user's extras the settings name: every dictionary of the archive with a kind's category,
// name and user keys, the user key true (the program's own extras are never exported). The sun
// flare filter names its flare with the texture keys: under its class (a dictionary of that
// "classID", the sun flare bundle's, or the item "QVCoreFilterSunFlare" of a bundle's items) the
// kind is sun flares.
QList<UsedExtra> UsedExtras(CFTypeRef node) {
  struct Keys {
    const char* kind;
    CFStringRef category;
    CFStringRef name;
    CFStringRef user;
  };
  static const Keys kKeys[] = {
      {"Textures", CFSTR("TexturizerCategoryName"), CFSTR("TexturizerTextureName"), CFSTR("TexturizerUserTexture")},
      {"Borders", CFSTR("BordersCategory"), CFSTR("BordersName"), CFSTR("BordersUser")},
      {"LUTs", CFSTR("ColorTableCategory"), CFSTR("ColorTableName"), CFSTR("ColorTableUser")},
      {"Skies", CFSTR("SkyCategoryName"), CFSTR("SkyTextureName"), CFSTR("SkyUserTexture")},
  };
  QList<UsedExtra> out;
  std::function<void(CFTypeRef, int, bool)> walk = [&](CFTypeRef at, int depth, bool inSunFlare) {
    if (!at || depth > 64) return;
    if (CFGetTypeID(at) == CFDictionaryGetTypeID()) {
      const auto dictionary = static_cast<CFDictionaryRef>(at);
      const auto classID = static_cast<CFTypeRef>(CFDictionaryGetValue(dictionary, CFSTR("classID")));
      if (classID && CFGetTypeID(classID) == CFStringGetTypeID())
        inSunFlare = QVQtCF::toQString(static_cast<CFStringRef>(classID)) == QLatin1String(QVCoreFilterSunFlare::kFilterID) ||
                     QVQtCF::toQString(static_cast<CFStringRef>(classID)) == QLatin1String("sun_flare");
      for (const Keys& keys : kKeys) {
        const auto user = static_cast<CFTypeRef>(CFDictionaryGetValue(dictionary, keys.user));
        const auto category = static_cast<CFTypeRef>(CFDictionaryGetValue(dictionary, keys.category));
        const auto name = static_cast<CFTypeRef>(CFDictionaryGetValue(dictionary, keys.name));
        if (user && CFGetTypeID(user) == CFBooleanGetTypeID() && CFBooleanGetValue(static_cast<CFBooleanRef>(user)) &&
            category && CFGetTypeID(category) == CFStringGetTypeID() && name && CFGetTypeID(name) == CFStringGetTypeID())
          out.append({inSunFlare && keys.category == kKeys[0].category ? QStringLiteral("Sun Flares") : QString::fromLatin1(keys.kind),
                      QVQtCF::toQString(category), QVQtCF::toQString(name)});
      }
      const CFIndex count = CFDictionaryGetCount(dictionary);
      QList<const void*> names(count), values(count);
      CFDictionaryGetKeysAndValues(dictionary, names.data(), values.data());
      for (CFIndex i = 0; i < count; ++i) {
        const auto key = static_cast<CFTypeRef>(names[i]);
        const bool flareItem = key && CFGetTypeID(key) == CFStringGetTypeID() &&
                               QVQtCF::toQString(static_cast<CFStringRef>(key)) ==
                                   QLatin1String(QVCoreFilterSunFlare::kFilterID);
        walk(static_cast<CFTypeRef>(values[i]), depth + 1, inSunFlare || flareItem);
      }
    } else if (CFGetTypeID(at) == CFArrayGetTypeID()) {
      const auto array = static_cast<CFArrayRef>(at);
      for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) walk(CFArrayGetValueAtIndex(array, i), depth + 1, inSunFlare);
    }
  };
  walk(node, 0, false);
  return out;
}

// The files of folder lying directly in it whose name or base name is name (no links).
QFileInfoList FilesNamed(const QString& folder, const QString& name) {
  QFileInfoList out;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
    if (file.fileName() == name || file.completeBaseName() == name) out << file;
  return out;
}

// Every file below folder, breadth first, each folder's files in name order (no links).
QStringList FilesBelow(const QString& folder) {
  QStringList out;
  QStringList queue{folder};
  while (!queue.isEmpty()) {
    const QDir at(queue.takeFirst());
    for (const QFileInfo& entry : at.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                   QDir::Name | QDir::DirsLast))
      (entry.isDir() ? queue : out) << entry.absoluteFilePath();
  }
  return out;
}

}  // namespace

HMUndoCmdExportPresetCategory::HMUndoCmdExportPresetCategory(QWidget* parent, const std::string& category,
                                                             const QVQtPath& destination)
    : fParent(parent), fCategory(QString::fromStdString(category)), fDestination(destination) {}

HMUndoCmdExportPresetCategory::~HMUndoCmdExportPresetCategory() { wait(); }

int HMUndoCmdExportPresetCategory::runInteractive(QWidget* parent, const QString& category, const QString& path) {
  HMUndoCmdExportPresetCategory command(parent, category.toStdString(), QVQtPath(path));
  command.redo();
  return command.result();
}

QString HMUndoCmdExportPresetCategory::packageName(const QVQtPath& destination) {
  QString name = QFileInfo(destination.path()).completeBaseName();
  for (QChar& c : name)
    if (c.unicode() >= 128) c = QLatin1Char('A');
  return name;
}

int HMUndoCmdExportPresetCategory::fail(int code, const QString& message) {
  fResult = code;
  if (!message.isEmpty()) fError = message;
  if (code != 1007) QVLogEvent(code, __FILE__, __LINE__);
  return code;
}

void HMUndoCmdExportPresetCategory::run() { exportNow(); }

void HMUndoCmdExportPresetCategory::redo() {
  QProgressDialog progress(tr("Exporting the Preset Category"), QString(), 0, 0, fParent);
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(500);
  QEventLoop wait;
  connect(this, &QThread::finished, &wait, &QEventLoop::quit, Qt::QueuedConnection);
  start();
  if (!isFinished()) wait.exec(QEventLoop::ExcludeUserInputEvents);
  QThread::wait();
  progress.reset();
  if (fResult != 0) {
    ZarvoMessageBox::warning(fParent, tr("Error"), fError.isEmpty() ? tr("Failed to export the Preset Category") : fError,
                             QMessageBox::Ok, QMessageBox::NoButton);
    return;
  }
  ZarvoMessageBox::information(fParent, tr("Success"), tr("The preset category was successfully exported."));
}

int HMUndoCmdExportPresetCategory::exportNow() {
  fResult = 0;
  fError.clear();
  fName = packageName(fDestination);
  const QString parentFolder = QFileInfo(fDestination.path()).absolutePath();
  if (!IsComponent(fName)) return fail(1002, tr("Could not create folder ") + parentFolder + QLatin1Char('/') + fName);
  fExportFolder = parentFolder + QLatin1Char('/') + fName;
  // A single new folder: one that exists already is never written into.
  if (!QDir(parentFolder).mkdir(fName)) return fail(1002, tr("Could not create folder ") + fExportFolder);
  fStaging = fExportFolder + QLatin1Char('/') + fName;
  QDir().mkdir(fStaging);
  const int err = exportCategory(fCategory, nullptr);
  if (err == 0 && fResult == 0) packageExportFolder();
  QDir(fStaging).removeRecursively();
  // Nothing is left behind a failed export but a package it may have written.
  if (fPackage.isEmpty()) QDir(fExportFolder).removeRecursively();
  if (fResult == 0 && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("presets: exported %1 presets %2 extras %3").arg(fPresets).arg(fExtras).arg(fPackage));
  return fResult;
}

int HMUndoCmdExportPresetCategory::exportCategory(const QString& uuid, QVNDPresetCategory* parentCopy) {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return fail(1016);
  if (uuid.isEmpty()) return fail(1016);
  QVNDPresetCategory* found = nullptr;
  for (int usage : {int(QVNDPresetCategory::kUsagePreset), int(QVNDPresetWrapper::kUsageFilterPreset)})
    if (!found) service->getCategoryCopy(usage, uuid, QString(), found);
  QVRef<QVNDPresetCategory> kept(found);
  if (!kept) return fail(1016);
  QList<QVNDPresetWrapper*> listed;
  if (const int err = service->presetsByCategoryCopy(kept.get(), false, listed)) return fail(err);
  QList<QVRef<QVNDPresetWrapper>> presets;
  for (QVNDPresetWrapper* preset : listed) presets.append(QVRef<QVNDPresetWrapper>(preset));
  QVRef<QVNDPresetCategory> copy(kept->copy());
  copy->setUuid(NewUuid());
  if (!parentCopy) {
    copy->setName(fName);
    copy->setParentUuid(QString());
  } else {
    copy->setParentUuid(parentCopy->uuid());
  }
  fCategoryMap.insert(copy->uuid(), copy);
  QImage preview;
  if (const int err = service->categoryPreview(uuid, preview)) return fail(err);
  if (!preview.isNull() && QDir(fStaging).mkpath(kRawPresets))
    preview.save(fStaging + QLatin1Char('/') + kRawPresets + QLatin1Char('/') + copy->uuid() + QStringLiteral(".png"), "PNG");
  for (const QVRef<QVNDPresetWrapper>& preset : presets)
    if (const int err = outputPreset(preset.get(), copy.get())) return err;
  QList<QVNDPresetCategory*> children;
  if (const int err = service->childCategoriesCopy(uuid, kept->usage(), children)) return fail(err);
  QList<QVRef<QVNDPresetCategory>> held;
  for (QVNDPresetCategory* child : children) held.append(QVRef<QVNDPresetCategory>(child));
  for (const QVRef<QVNDPresetCategory>& child : held)
    if (const int err = exportCategory(child->uuid(), copy.get())) return err;
  return 0;
}

int HMUndoCmdExportPresetCategory::outputPreset(QVNDPresetWrapper* preset, QVNDPresetCategory* categoryCopy) {
  const QString folder = fStaging + QLatin1Char('/') + kRawPresets;
  if (!QDir(fStaging).mkpath(kRawPresets)) return fail(1002, tr("Could not create folder ") + folder);
  QVRef<QVNDPresetWrapper> copy(preset->shallowCopy());
  copy->setUuid(NewUuid());
  copy->setCategories({categoryCopy->uuid()});
  // Presets of one name each get a file of their own.
  const QString path = UniqueFile(folder, copy->name(), QVNDService::kRawPresetExtension);
  if (const int err = QVNDPresetFile::write(copy.get(), path, categoryCopy, fCategoryMap)) return fail(err);
  ++fPresets;
  return outputAssets(copy->data());
}

int HMUndoCmdExportPresetCategory::outputAssets(const QByteArray& settings) {
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(settings));
  CFDictionaryRef root = nullptr;
  // Settings that are not an archive name no extras.
  if (!data.get() || PCStackArchive::read(data.get(), root) != 0) return 0;
  QVQtCF::Ref<CFDictionaryRef> held(root);
  const QString userRoot = HMAssetMgr::sharedInstance()->userRoot();
  for (const UsedExtra& extra : UsedExtras(root)) {
    if (!IsComponent(extra.category) || !IsComponent(extra.name)) continue;
    const QString source = userRoot + QLatin1Char('/') + extra.kind + QLatin1Char('/') + extra.category;
    const bool sized = extra.kind != QLatin1String("LUTs");
    struct Side {
      QString from;
      QString to;
    };
    QList<Side> sides;
    const QString target = fStaging + QLatin1Char('/') + extra.kind + QLatin1Char('/') + extra.category;
    sides.append({source, sized ? target + QStringLiteral("/Large") : target});
    if (sized) sides.append({source + QStringLiteral("/Small"), target + QStringLiteral("/Small")});
    for (const Side& side : sides) {
      for (const QFileInfo& file : FilesNamed(side.from, extra.name)) {
        const QString to = side.to + QLatin1Char('/') + file.fileName();
        // An extra several presets use is copied once.
        if (QFileInfo::exists(to)) continue;
        if (!QDir().mkpath(side.to)) return fail(1002, tr("Could not create folder ") + side.to);
        if (!QFile::copy(file.absoluteFilePath(), to)) return fail(1003);
        ++fExtras;
      }
    }
  }
  return 0;
}

int HMUndoCmdExportPresetCategory::packageExportFolder() {
  // Listed before the archive exists, so the package never holds itself.
  const QStringList files = FilesBelow(fExportFolder);
  const QString package = fExportFolder + QLatin1Char('/') + fName + QStringLiteral(".QVPreset");
  QVRef<QVZipArchive> archive(new QVZipArchive());
  QVQtCF::Ref<CFStringRef> path(QVQtCF::createString(package));
  if (!archive->openArchive(path.get(), true)) return fail(1002, tr("Could not create ZIP file"));
  for (const QString& file : files) {
    const QString entry = file.mid(fExportFolder.size() + 1);
    QFile input(file);
    QByteArray bytes;
    if (input.open(QIODevice::ReadOnly)) bytes = input.readAll();
    bool added = input.error() == QFileDevice::NoError;
    // Each folder entry before the first file below it; the archive keeps one of each name.
    const QStringList parts = entry.split(QLatin1Char('/'));
    QString prefix;
    for (qsizetype p = 0; added && p + 1 < parts.size(); ++p) {
      prefix += parts.at(p) + QLatin1Char('/');
      QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(prefix));
      added = archive->addToArchive(name.get(), nullptr, 0) == 0;
    }
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(entry));
    if (!added || archive->addToArchive(name.get(), bytes.constData(), bytes.size()) != 0)
      fail(1003, tr("Failed to zip file : ") + file);
  }
  if (archive->closeArchive() != 0) return fail(1002, tr("Could not create ZIP file"));
  fPackage = package;
  return 0;
}
