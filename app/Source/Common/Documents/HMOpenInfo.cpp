// Open requests: their references, sorting locations and start-up arguments.
#include "HMOpenInfo.h"

#include <QFile>
#include <QFileInfo>

#include "HMPluginMgr.h"
#include "KTZDocContextMap.h"
#include "KTZRefs.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVQtCF.h"
#include "SupportedImageTypes.h"

namespace {

// Collects what is to be opened and sorts it into photos, folders, preset files and preset
// packages. Locations come in through load and start-up arguments through parseCommandLine, which
// test extensions in the same order and log what fits nowhere. Photo entries hold counted
// references: addDoc takes one, and removeDoc or clearDocFiles gives it back, so entries should be
// added and removed through these methods. Copying and assignment both go through copyFrom, which
// takes references of its own.
void HMOpenInfoLog(const char* format, const QString& what) {
  CFStringRef text = QVQtCF::createString(what);
  CFStringRef formatText = CFStringCreateWithCString(kCFAllocatorDefault, format, kCFStringEncodingUTF8);
  QVLogWithParams(1, CFSTR("HMOpenInfo"), 0, formatText, text);
  CFRelease(formatText);
  if (text) CFRelease(text);
}

// Lower case because callers compare with a lower-cased suffix. Without a module manager the list
// is empty and only the built-in extensions count.
QStringList HMOpenInfoPresetExtensions() {
  QStringList extensions;
  if (HMPluginMgr* modules = HMPluginMgr::sharedInstance())
    for (const QString& extension : modules->presetExtensions()) extensions << extension.toLower();
  return extensions;
}

bool HMOpenInfoIsPresetFile(const QString& lower) { return lower == QLatin1String("qvp") || lower == QLatin1String("qvr"); }

// Packages and single preset files share their extension: a preset file is a JSON text, a package
// a zip archive. Anything else (an empty or damaged file, one that cannot be read) goes to the
// package installer, which tells what it could not install.
bool HMOpenInfoIsPackage(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return true;
  // Trimming lets a preset begin with spaces or line breaks before its brace. A zip archive starts
  // with "PK" and so counts as a package, as does an empty file.
  const QByteArray head = file.read(64).trimmed();
  return !head.startsWith('{');
}

}  // namespace

HMOpenInfo::HMOpenInfo(const QVQtPath& path) : HMOpenInfo(QList<QVQtPath>{path}) {}

HMOpenInfo::HMOpenInfo(const QList<QVQtPath>& paths) {
  QList<QVPhotoLocation*> locations;
  for (const QVQtPath& path : paths) {
    QVPhotoLocation* location = nullptr;
    // A path that yields no location is left out.
    if (QVPhotoLocationFactory::initialize(path, &location) == 0 && location) locations << location;
  }
  load(locations);
  // load has taken its own references for the photos it kept, so those from the factory are given
  // back.
  for (QVPhotoLocation* location : locations) location->Release();
}

HMOpenInfo::HMOpenInfo(const QList<QVPhotoLocation*>& locations) { load(locations); }

HMOpenInfo::HMOpenInfo(const QList<_KTZRunInfoPhoto>& entries) {
  for (const _KTZRunInfoPhoto& photo : entries) addDoc(photo.location, photo.target, photo.asLayer);
}

HMOpenInfo::HMOpenInfo(const HMOpenInfo& other) { copyFrom(other); }

HMOpenInfo& HMOpenInfo::operator=(const HMOpenInfo& other) {
  if (this != &other) {
    // The local copy keeps the photos and contexts referenced while releaseAll runs, even if this
    // object held their last other reference. The photo list must be empty before copyFrom, which
    // appends to it.
    HMOpenInfo copy(other);
    releaseAll();
    copyFrom(copy);
  }
  return *this;
}

HMOpenInfo::~HMOpenInfo() { releaseAll(); }

// Copies field by field, so a new member of the class has to be added here or copies will lack it.
// Photos go through addDoc and contexts through setDocContexts because both are reference counted.
void HMOpenInfo::copyFrom(const HMOpenInfo& other) {
  presetPaths = other.presetPaths;
  presetPackagePaths = other.presetPackagePaths;
  for (const _KTZRunInfoPhoto& photo : other.photos) addDoc(photo.location, photo.target, photo.asLayer);
  folderPaths = other.folderPaths;
  extraPaths = other.extraPaths;
  pluginID = other.pluginID;
  homePluginID = other.homePluginID;
  firstRun = other.firstRun;
  applySettings = other.applySettings;
  askEditOptions = other.askEditOptions;
  useSavedEditOptions = other.useSavedEditOptions;
  answeredInDialog = other.answeredInDialog;
  editOptions = HMDocEditOptions(other.editOptions);
  editOptions.limitEditOriginal = other.editOptions.limitEditOriginal;
  editOptions.homePluginID = other.editOptions.homePluginID;
  editOptions.sourceKind = other.editOptions.sourceKind;
  editOptions.keepComposite = other.editOptions.keepComposite;
  editOptions.keepPSDLayers = other.editOptions.keepPSDLayers;
  quiet = other.quiet;
  progressDelay = other.progressDelay;
  sourceKind = other.sourceKind;
  setDocContexts(other.fDocContexts);
  showDocs = other.showDocs;
  builderLoadFlag = other.builderLoadFlag;
  keepComposite = other.keepComposite;
  stackBuildFlag = other.stackBuildFlag;
  browseToResize = other.browseToResize;
  editToResize = other.editToResize;
}

// Gives up only the counted members; paths, flags and options keep their values.
void HMOpenInfo::releaseAll() {
  clearDocFiles();
  KTZReplaceRef<KTZDocContextMap>(fDocContexts, nullptr);
}

void HMOpenInfo::addDoc(QVPhotoLocation* location, bool target, bool asLayer) {
  // The entry's own reference; the caller keeps the one it had. A null location is stored as it
  // is.
  if (location) location->AddRef();
  _KTZRunInfoPhoto photo;
  photo.target = target;
  photo.asLayer = asLayer;
  photo.location = location;
  photos.append(photo);
}

// Matches by pointer, not by path, and removes only the first match: a location added twice stays
// in the list once.
void HMOpenInfo::removeDoc(QVPhotoLocation* location) {
  for (qsizetype i = 0; i < photos.size(); ++i) {
    if (photos.at(i).location == location) {
      if (location) location->Release();
      photos.removeAt(i);
      return;
    }
  }
}

void HMOpenInfo::clearDocFiles() {
  for (const _KTZRunInfoPhoto& photo : photos)
    if (photo.location) photo.location->Release();
  photos.clear();
}

// One photo, folder or extra path is enough to make this false, and so is a request with nothing
// in it.
bool HMOpenInfo::onlyPresets() const {
  return (!presetPaths.isEmpty() || !presetPackagePaths.isEmpty()) && photos.isEmpty() && folderPaths.isEmpty() &&
         extraPaths.isEmpty();
}

void HMOpenInfo::setActionNoUI(int action) {
  // Both flags are cleared along with it, so the request neither asks for edit options nor uses
  // the saved ones.
  editOptions.action = action;
  askEditOptions = false;
  useSavedEditOptions = false;
}

void HMOpenInfo::setDocContexts(KTZDocContextMap* contexts) { KTZReplaceRef(fDocContexts, contexts); }

// Adds to the lists without clearing them. The order of tests decides: an extension that is both a
// supported image and a module's preset opens as a photo. A qvpreset file is judged by its first
// bytes unless a module lists that extension, which makes it a preset file without a look inside.
void HMOpenInfo::load(const QList<QVPhotoLocation*>& locations) {
  const QStringList presetExtensions = HMOpenInfoPresetExtensions();
  for (QVPhotoLocation* location : locations) {
    if (!location) continue;
    const QString extension = location->path().suffix();
    const QString lower = extension.toLower();
    // Comes before the extension tests, so a folder whose name ends like an image is still a
    // folder.
    if (!location->isFile())
      folderPaths << location->path();
    else if (SupportedImageTypes::instance()->isSupported(extension))
      addDoc(location, false, false);
    else if (presetExtensions.contains(lower))
      presetPaths << location->path();
    else if (lower == QLatin1String("qvpreset") && HMOpenInfoIsPackage(location->path().path()))
      presetPackagePaths << location->path();
    else if (lower == QLatin1String("qvpreset"))
      presetPaths << location->path();
    else if (HMOpenInfoIsPresetFile(lower))
      presetPaths << location->path();
    else
      HMOpenInfoLog("HMMainWindow::fileOpen() file not found, or wrong type: %@", location->path().path());
  }
}

// Tests for folders and image files come before the switches, so an argument naming an existing
// folder is never read as an option. Relative paths are made absolute against the current
// directory.
void HMOpenInfo::parseCommandLine(const QList<QString>& arguments) {
  const QStringList presetExtensions = HMOpenInfoPresetExtensions();
  for (const QString& argument : arguments) {
    const QFileInfo info(argument);
    const QString lower = info.suffix().toLower();
    if (info.isDir()) {
      folderPaths << QVQtPath(info.absoluteFilePath(), true);
    } else if (info.isFile() && SupportedImageTypes::instance()->isSupported(info.suffix())) {
      QVPhotoLocation* location = nullptr;
      if (QVPhotoLocationFactory::initialize(QVQtPath(info.absoluteFilePath()), &location) == 0 && location) {
        addDoc(location, false, false);
        // addDoc holds its own reference by now.
        location->Release();
      }
    } else if (presetExtensions.contains(lower)) {
      // Preset files are read when they are imported, which reports a missing one.
      presetPaths << QVQtPath(info.absoluteFilePath());
    } else if (lower == QLatin1String("qvpreset") && HMOpenInfoIsPackage(info.absoluteFilePath())) {
      // A missing qvpreset file lands here too, because HMOpenInfoIsPackage answers true when it
      // cannot open the file.
      presetPackagePaths << QVQtPath(info.absoluteFilePath());
    } else if (lower == QLatin1String("qvpreset")) {
      presetPaths << QVQtPath(info.absoluteFilePath());
    } else if (HMOpenInfoIsPresetFile(lower)) {
      presetPaths << QVQtPath(info.absoluteFilePath());
    } else if (argument.startsWith(QLatin1String("--plugin="), Qt::CaseInsensitive)) {
      // Takes everything after the first equals sign with its case kept: "--plugin=Abc" gives
      // "Abc", and "--plugin=" gives an empty id. A later one replaces an earlier one.
      pluginID = argument.mid(argument.indexOf(QLatin1Char('=')) + 1);
    } else if (argument.startsWith(QLatin1String("--firstRun"), Qt::CaseInsensitive)) {
      // Matched by its beginning and without regard to case, so any text after it is ignored.
      firstRun = true;
    } else if (argument == QLatin1String("-lightroom") || argument == QLatin1String("-aperture")) {
      HMOpenInfoLog("HMMainWindow::fileOpen() ignoring argument: %@", argument);
    } else {
      HMOpenInfoLog("HMMainWindow::fileOpen() file not found, or wrong type: %@", argument);
    }
  }
}
