// The checks before a run: the folder prompt, the destination folders, the watermark files and
// the free space of every destination volume, with the size estimates they rest on.
#include "HMExportMgr.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cmath>
#include <map>

#include "HMExportAction.h"
#include "HMExportRunner.h"
#include "HMExportScriptTrust.h"
#include "HMHostConfig.h"
#include "HMRenameRules.h"
#include "HMUtils.h"
#include "QVColorProfile.h"
#include "QVExploreMetadataProperties.h"
#include "HMExportSizeSample.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {
QString ExportTr(const char* text) { return QCoreApplication::translate("HMExportMgr", text); }

// A path for the log: every "%" doubled.
QByteArray ExportLogPath(const QString& path) { return QString(path).replace(QLatin1Char('%'), QStringLiteral("%%")).toUtf8(); }

// Returns bytes, from a curve fitted to quality: 24,000,000 pixels at quality 90 give a divisor of
// about 14.48 and so about 4.97 MB, while quality 100 gives 5.23 and about 13.8 MB. The divisor
// stays positive for qualities 0 to 100.
double ExportEstimateJpegSize(const _QVRect& rect, int quality) {
  const float q = float(quality) / 100.0f;
  const float divisor = static_cast<float>(56.1 - 4.57 * q - 46.3 * q * q);
  return 3.0 * double(int64_t(rect.width) * rect.height) / divisor;
}

// The two factors are the share of the uncompressed size that is expected to remain, one for
// 16-bit and one for 8-bit output. With 0.81 for 8-bit, 24,000,000 pixels of 3 bytes come to about
// 58.3 MB.
double ExportEstimateCompressedTiff(const _QVRect& rect, HMExportParams2* params, float sixteen, float eight) {
  const int bytes = params->saveTo16Bit() ? (params->preserveTransparency() ? 8 : 6) : (params->preserveTransparency() ? 4 : 3);
  return float(int64_t(rect.width) * rect.height) * float(bytes) * (params->saveTo16Bit() ? sixteen : eight);
}
// The preset's own folder and file names, when one of them is too long for any folder to hold
// (every photo would fail): what is wrong; else empty. (Other faults of a name are mended when
// the name is made: its separators become blanks, its dots go.)
QString ExportPresetNameProblem(HMExportParams2* params) {
  // The limit counts encoded bytes, not characters: in UTF-8, 85 characters of three bytes make
  // 255 and pass, and 86 make 258 and are refused.
  constexpr int kMaxNameBytes = 255;
  const QString subfolder = params->subfolder();
  // A subfolder that fills in fields from the photo is measured once it has them.
  if (params->dest() != HMExportParams2::kHostFolder && params->subfolderEnabled() &&
      !subfolder.contains(QLatin1Char('%')) && QFile::encodeName(subfolder).size() > kMaxNameBytes)
    return ExportTr("The subfolder name \"%1...\" is longer than a folder name can be.").arg(subfolder.left(40));
  HMRenameRules* rules = params->renameRules();
  // When rename rules apply, the preset's fixed file name is not measured. Rules that are enabled
  // but hold no pattern do not count as renaming.
  const bool renames = rules->enabled() && !rules->rename().isEmpty();
  const QString name = params->destFileName();
  // The dot and extension belong to the measured name, so with "jpg" 251 bytes are left for the
  // name itself.
  if (params->dest() != HMExportParams2::kHostFolder && !renames && !name.isEmpty() &&
      QFile::encodeName(name + QLatin1Char('.') + HMExportMgr::extensionFromFileType(params->fileType())).size() >
          kMaxNameBytes)
    return ExportTr("The file name \"%1...\" is longer than a file name can be.").arg(name.left(40));
  return QString();
}
}  // namespace

void HMExportMgr::warn(const QString& title, const QString& text) {
  ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), title, text);
}

// Every refused check goes through here, so that the precise reason is kept in fPreflightReason
// while preflight() itself answers kPreflightFailed.
void HMExportMgr::refusePreflight(int reason, const QString& title, const QString& text) {
  fPreflightReason = reason;
  // Traced before the warning, which waits for the person.
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: preflight %1").arg(reason));
  warn(title, text);
}

// A set fFreeBytes function replaces the query to the system. A negative result means that the
// free space is unknown, which enoughSpace() treats differently from a full volume.
int64_t HMExportMgr::freeBytes(const QString& path) const {
  if (fFreeBytes) return fFreeBytes(path);
  const QStorageInfo storage(path);
  return storage.isValid() ? storage.bytesAvailable() : -1;
}

// The path stays empty when the photo is null, its key is invalid or the catalogue is not running.
// sRunning is read first so that sharedInstance() is not called on a catalogue that is not
// running. Callers have to cope with the empty path.
QVQtPath HMExportMgr::sourcePath(const HMExportPhoto* photo) {
  QVQtPath path;
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  if (photo && catalogue && photo->exploreKey().isValid()) catalogue->pathFromKey(photo->exploreKey(), &path);
  return path;
}

// Asks once and gives the same folder to every preset that is set to ask. It has to run before
// preflight(), whose folder and space checks have no case for kAskWhenExporting and would let such
// a preset through unchecked.
int HMExportMgr::promptForExportLocation(HMExportJobData* job) {
  std::vector<HMExportParams2*> asking;
  for (size_t i = 0; i < job->exportParamsCount(); ++i)
    if (job->paramsAt(i)->dest() == HMExportParams2::kAskWhenExporting) asking.push_back(job->paramsAt(i));
  if (asking.empty()) return 0;
  const QString chosen = fFolderPrompt ? fFolderPrompt()
                                       : QFileDialog::getExistingDirectory(ZarvoMainWindow::activeWindow(),
                                                                           ExportTr("Choose the destination directory"),
                                                                           QString(), QFileDialog::ShowDirsOnly);
  // A cancelled prompt ends here, before any preset is altered, so the job can still ask the next
  // time.
  if (chosen.isEmpty()) return 1007;
  const QFileInfo folder(chosen);
  if (!folder.isDir() || !folder.isWritable()) {
    const HMHostConfig* config = HMHostConfig::sharedInstance();
    warn(config ? config->productName() : QString(),
         ExportTr("You do not have write permissions for the chosen directory.  Please choose another."));
    QV_LOG_EVENT(1001);
    return 1001;
  }
  // From here on the presets count as having a fixed folder, which brings them under the folder
  // and free space checks for kOtherFolder. The job's own parameter objects are changed, not
  // copies.
  for (HMExportParams2* params : asking) {
    params->setDest(HMExportParams2::kOtherFolder);
    params->setDestFolder(QVQtPath(folder.absoluteFilePath(), true), true);
  }
  return 0;
}

// Returns 0 when each script may run and 1007 at the first refusal. Commands approved before that
// refusal stay trusted. A null job has nothing to confirm and gives 0.
int HMExportMgr::confirmScripts(HMExportJobData* job) {
  for (size_t i = 0; job && i < job->exportParamsCount(); ++i) {
    HMExportParams2* params = job->paramsAt(i);
    for (HMExportAction* action : params->finishActions()) {
      if (action->type() != HMExportAction::kRunScript || action->data1().isEmpty()) continue;
      // Trust is looked up by the preset's uuid together with the command text, the same pair that
      // saveExportPreset() records.
      if (HMExportScriptTrust::trusted(params->presetUuid(), action->data1())) continue;
      const QString name = params->name().isEmpty() ? ExportTr("an export preset") : params->name();
      // The two-argument arg() fills both places in one pass, so a "%2" inside the preset's name
      // is shown as it stands instead of being replaced by the command.
      const auto answer = ZarvoMessageBox::question(
          ZarvoMainWindow::activeWindow(), ExportTr("Run Script?"),
          ExportTr("The export preset \"%1\" runs this command after each photo:\n\n%2\n\nRun it?").arg(name, action->data1()));
      if (answer != QMessageBox::Yes) return 1007;
      HMExportScriptTrust::trust(params->presetUuid(), action->data1());
    }
  }
  return 0;
}

// Checks one preset after another and stops at the first problem, so the person sees a single
// warning. The result is 0, 1026 for a missing job or photo list, or kPreflightFailed, with the
// detail left in fPreflightReason.
int HMExportMgr::preflight(HMExportJobData* job) {
  // Cleared first, so that a reason left from an earlier run is not taken for this one's.
  fPreflightReason = 0;
  if (!job || !job->photoList()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QWidget* parent = ZarvoMainWindow::activeWindow();
  for (size_t i = 0; i < job->exportParamsCount(); ++i) {
    HMExportParams2* params = job->paramsAt(i);
    if (!preflightDestParams(params, job, parent) || !preflightWatermarks(params, job, parent)) return kPreflightFailed;
    // A finish action's name that is no file name would make nothing after every photo is written.
    for (HMExportAction* action : params->finishActions()) {
      if (action->type() != HMExportAction::kCreateZIP) continue;
      QString problem;
      // An empty archive name is the sign of failure, and only then is the text in problem used.
      if (!zipArchiveName(action, &problem).isEmpty()) continue;
      refusePreflight(1005, ExportTr("Export Warning"),
                      ExportTr("%1\n\nPreset \"%2\". Export will not run.").arg(problem, params->name()));
      QVLogUTF8("Export: %s\n", problem.toUtf8().constData());
      return kPreflightFailed;
    }
    if (const QString problem = ExportPresetNameProblem(params); !problem.isEmpty()) {
      refusePreflight(1005, ExportTr("Export Warning"),
                      ExportTr("%1\n\nPreset \"%2\". Export will not run.").arg(problem, params->name()));
      QVLogUTF8("Export: %s\n", problem.toUtf8().constData());
      return kPreflightFailed;
    }
    // A profile that is not installed would fail every photo: the export does not start.
    if (!params->colorProfileName().isEmpty()) {
      QVColorProfileRef profile = nullptr;
      if (HMExportRunner::applyColorProfile(params, profile) != 0) {
        refusePreflight(1005, ExportTr("Export Warning"),
                        ExportTr("The color profile \"%1\" of preset \"%2\" is not installed. Export will not run.")
                            .arg(params->colorProfileName(), params->name()));
        return kPreflightFailed;
      }
      // The profile was fetched only to learn whether it can be found, so its reference is given
      // back at once.
      QVColorProfileRelease(profile);
    }
  }
  return 0;
}

// The folder is checked before the space, so a missing folder is reported as such and not as a
// lack of space. Desktop presets skip the folder check and go straight to the space check.
bool HMExportMgr::preflightDestParams(HMExportParams2* params, HMExportJobData* job, QWidget* parent) {
  const int dest = params->dest();
  // Files written beside their photos have as many destinations as there are source folders, so
  // each photo's folder must exist and be writable. One that fails refuses the whole export.
  if (dest == HMExportParams2::kSameFolder || dest == HMExportParams2::kHostFolder) {
    HMExportPhotoList* photos = job->photoList();
    for (size_t i = 0; i < photos->count(); ++i)
      if (!preflightDestinationPath(params, sourcePath(photos->photoAt(i)).pathOnly(), parent)) return false;
  } else if (dest == HMExportParams2::kOtherFolder) {
    if (!preflightDestinationPath(params, params->destFolder(), parent)) return false;
  }
  QString message;
  if (!enoughSpace(params, job->photoList(), loggingLevel(), message)) {
    refusePreflight(kPreflightFailed, ExportTr("Not Enough Space!"), message);
    QVLogUTF8("Export: Warned user there is not enough space for export.\n");
    return false;
  }
  return true;
}

// An empty path is treated like a folder that does not exist (reason 1113), while an existing
// folder without write permission gives kPreflightFailed as the reason.
bool HMExportMgr::preflightDestinationPath(HMExportParams2* params, const QVQtPath& folder, QWidget* parent) {
  (void)parent;
  const QFileInfo info(folder.path());
  if (!folder.isEmpty() && info.isDir()) {
    if (info.isWritable()) return true;
    refusePreflight(kPreflightFailed, ExportTr("Export Warning"), ExportTr("You do not have write permissions for the destination path."));
    QVLogUTF8("Export: User does not have write permissions for %s.\n", ExportLogPath(folder.path()).constData());
    return false;
  }
  const QString text = !params->name().isEmpty()
                           ? ExportTr("The export destination path does not exist for preset \"%1\".").arg(params->name())
                           : ExportTr("The export destination path \"%1\" does not exist.").arg(folder.path());
  refusePreflight(1113, ExportTr("Export Warning"), text);
  QVLogUTF8("Export: Destination %s does not exist.\n", ExportLogPath(folder.path()).constData());
  return false;
}

// Only image entries depend on a file, so other entry types are passed over. The first missing
// logo refuses the export with reason 1122.
bool HMExportMgr::preflightWatermarks(HMExportParams2* params, HMExportJobData* job, QWidget* parent) {
  (void)job;
  (void)parent;
  HMExportWatermarkParams* watermarks = params->watermarkParams();
  if (!watermarks->enabled()) return true;
  for (size_t i = 0; i < watermarks->entryCount(); ++i) {
    const HMExportWatermarkEntry* entry = watermarks->entryAt(i);
    if (entry->type() != HMExportWatermarkEntry::kImage) continue;
    const QVQtPath logo = entry->logoFullPath();
    if (!logo.isEmpty() && QFileInfo(logo.path()).isFile()) continue;
    // Without a resolved path the entry's stored logo name is all there is to show the person.
    const QString name = logo.isEmpty() ? entry->logoName() : logo.filename();
    refusePreflight(1122, ExportTr("Missing Watermark"), ExportTr("The watermark %1 is missing. Export will not run.").arg(name));
    QVLogUTF8("Export: Warned user water mark %s is missing.\n", ExportLogPath(logo.isEmpty() ? name : logo.path()).constData());
    return false;
  }
  return true;
}

// The estimates and needs are in megabytes of 1,000,000 bytes. The message is filled only when the
// result is false, and the caller shows it as it is.
bool HMExportMgr::enoughSpace(HMExportParams2* params, HMExportPhotoList* photos, int loggingLevel, QString& message) {
  HMExportMgr* manager = sharedInstance();
  // The megabytes each volume needs, by the volume's root.
  std::map<QString, float> volumes;
  float total = 0;
  // The sample photo's output (the most selected one, else the first) stands for all of them, as measured for the export dialog's
  // estimate (the check itself exports nothing: it runs before every export on the main thread);
  // without that measure, the format's fixed ratio.
  HMExportPhoto* sample = nullptr;
  if (photos) sample = photos->demoPhoto();
  const HMExportSizeSample::Measure measured = sampleMeasure(params, sample, false);
  // Only files written beside their photos need each photo's volume; a folder's volume is looked
  // up once (each look-up reads the system's mount table).
  const bool besidePhotos = params->dest() == HMExportParams2::kSameFolder || params->dest() == HMExportParams2::kHostFolder;
  std::map<QString, QString> rootOfFolder;
  for (size_t i = 0; photos && i < photos->count(); ++i) {
    const float estimate = static_cast<float>(estimateFileSizeAt(params, photos->photoAt(i), measured));
    // The total serves the single-folder destinations; the map filled below serves files written
    // beside their photos, which may lie on several volumes.
    total += estimate;
    if (!besidePhotos) continue;
    const QString source = sourcePath(photos->photoAt(i)).path();
    // A photo without a known path cannot be assigned to a volume, so it adds nothing to the map.
    if (source.isEmpty()) continue;
    const QString folder = QFileInfo(source).absolutePath();
    auto root = rootOfFolder.find(folder);
    if (root == rootOfFolder.end()) root = rootOfFolder.emplace(folder, QStorageInfo(folder).rootPath()).first;
    volumes[root->second] += estimate;
  }
  // The volume is the name used in messages and the probe is the path whose free space is asked
  // for. They differ for a fixed folder or the desktop, where the folder itself is probed.
  const auto check = [&](const QString& volume, const QString& probe, double need) {
    const int64_t free = manager->freeBytes(probe);
    // Unknown free space lets the export go on, since it is no proof that the volume is full.
    if (free < 0) {
      QVLogUTF8("Export: The free space of %s is unknown; the space check was skipped.\n", ExportLogPath(volume).constData());
      return true;
    }
    const int64_t freeMB = free / 1000000;
    // Ten per cent is kept in reserve. A need of 1000 MB asks for 1100 MB, so with 1050 MB free
    // the check fails and the message asks for 50 MB more.
    if (need * 1.1 <= double(freeMB)) return true;
    if (loggingLevel != 0)
      QVLogUTF8("Export: Volume %s does not have enough space (%ldMB free).\n", ExportLogPath(volume).constData(), long(freeMB));
    message = ExportTr("The volume %1 does not have enough space. You need an additional %2MB.")
                  .arg(volume)
                  .arg(static_cast<qint64>(std::fabs(double(freeMB) - need * 1.1)));
    return false;
  };
  switch (params->dest()) {
    case HMExportParams2::kSameFolder:
    case HMExportParams2::kHostFolder:
      for (const auto& [volume, need] : volumes)
        if (!volume.isEmpty() && !check(volume, volume, need)) return false;
      return true;
    case HMExportParams2::kOtherFolder: {
      const QString folder = params->destFolder().path();
      return check(QStorageInfo(folder).rootPath(), folder, total);
    }
    case HMExportParams2::kDesktop: {
      const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
      return check(QStorageInfo(desktop).rootPath(), desktop, total);
    }
    // Other destinations have no volume to look at here. A preset that asks for its folder gets
    // one from promptForExportLocation() and then falls under kOtherFolder.
    default: return true;
  }
}

_QVRect HMExportMgr::filteredRect(const HMExportPhoto* photo) {
  _QVRect rect{0, 0, 0, 0};
  if (photo) photo->filteredRect(rect);
  return rect;
}

// The result is in megabytes. Without a sample the photo stands for itself. params must not be
// null: sampleMeasure() accepts that, but estimateFileSizeAt() reads it at once.
double HMExportMgr::estimateFileSize(HMExportParams2* params, HMExportPhoto* photo, HMExportPhoto* sample) {
  return estimateFileSizeAt(params, photo, sampleMeasure(params, sample ? sample : photo));
}

// Gives an empty measure when originals are exported, as their real file sizes are used instead,
// and when there is no sample or its rectangle has no area.
HMExportSizeSample::Measure HMExportMgr::sampleMeasure(HMExportParams2* params, HMExportPhoto* sample, bool measure) {
  if (!params || !sample || params->exportOriginal()) return {};
  _QVRect rect = filteredRect(sample);
  if (rect.width <= 0 || rect.height <= 0) return {};
  HMExportResizeParams* resize = params->resizeParams();
  if (resize->enabled()) {
    _QVRect resized = rect;
    // The sample is measured at its output size. If the resize cannot be calculated, the unresized
    // rectangle stands, as in estimateFileSizeAt().
    if (resize->calculate(rect, resized) == 0) rect = resized;
  }
  return HMExportSizeSample::measure(params, sample, rect, measure);
}

// Tries the most reliable source first: the original's file size, then the measured sample scaled
// to this photo's pixels, then a fixed ratio for the format.
double HMExportMgr::estimateFileSizeAt(HMExportParams2* params, HMExportPhoto* photo,
                                       const HMExportSizeSample::Measure& measured) {
  if (params->exportOriginal()) {
    const QFileInfo source(sourcePath(photo).path());
    // A source that cannot be found counts as 0, so it does not block the export through the space
    // check.
    return source.exists() ? double(source.size() / 1000000) : 0.0;
  }
  _QVRect rect = filteredRect(photo);
  HMExportResizeParams* resize = params->resizeParams();
  if (resize->enabled() && rect.width > 0 && rect.height > 0) {
    _QVRect resized = rect;
    if (resize->calculate(rect, resized) == 0) rect = resized;
  }
  // Widened before multiplying, because 50,000 x 50,000 is 2,500,000,000 pixels, more than a
  // 32-bit int holds.
  const int64_t pixels = int64_t(rect.width) * rect.height;
  if (const double measuredBytes = HMExportSizeSample::bytesFor(measured, params, pixels); measuredBytes > 0)
    return measuredBytes / 1000000.0;
  const int channels = params->preserveTransparency() ? 4 : 3;
  const int depth = params->saveTo16Bit() ? 2 : 1;
  double bytes = 0;
  // The numbers are the file types that extensionFromFileType() maps to extensions: 2 is jpg, 3
  // tif, 4 psd, 8 png and 9 dng.
  switch (params->fileType()) {
    case 2: bytes = ExportEstimateJpegSize(rect, params->quality()); break;
    case 3:
      switch (params->compressionType()) {
        case 0: bytes = double(pixels * channels * depth); break;
        case 1: bytes = ExportEstimateCompressedTiff(rect, params, 0.83f, 0.81f); break;
        case 2: bytes = ExportEstimateCompressedTiff(rect, params, 0.65f, 0.62f); break;
        default: bytes = 0; break;
      }
      break;
    // Four channels are counted whatever the transparency setting: 24,000,000 pixels give 96 MB at
    // 8 bits and 192 MB at 16 bits.
    case 4: bytes = double(pixels * 4 * depth); break;
    case 8: bytes = double(pixels * 3 * depth); break;
    // Multiplied in float from the first factor on, so large dimensions cannot overflow an
    // integer. At 16 bits and 3 channels, 24,000,000 pixels come to about 93.6 MB.
    case 9: bytes = float(rect.width) * 0.65f * float(rect.height) * float(channels) * float(depth); break;
    default: bytes = 0; break;
  }
  return bytes / 1000000.0;
}
