// The mask bug's presets: read from the user's copy or the resource, stamped as a user copy.
#include "HMMaskBugPreset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFPropertyList.h>

#include "HMSettings.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {
// Reads and writes small property-list files that hold a mask bug's settings. load tries the
// user's copy first and falls back to the built-in resource, both through LoadFile, while stamp
// writes the copy that later loads prefer. A bug's position stays out of this exchange: stamp
// removes the centre, and LoadFile gives the target its own centre back. The record side of the
// class keeps a bug's model inside the preset data under the key below.
const CFStringRef kBugModelKey = CFSTR("BugModel");
// The order fixes the preset numbers, which start at 1: preset 3 is kNames[2], "LinearTop". The
// names are also the file names, so changing one would cut off the user copies already stamped.
const char* const kNames[HMMaskBugPreset::kCount] = {"Vignette",   "StrongVignette", "LinearTop",
                                                     "LinearBottom", "LinearLeft",   "LinearRight"};

// Does not test its argument; load and stamp check the range 1..kCount before they call it.
QString FileName(int preset) { return QString::fromLatin1(kNames[preset - 1]) + QStringLiteral(".QVEffects"); }

// The settings of a preset file into a bug (its centre kept); false for a file that does not read.
bool LoadFile(const QString& path, QVPreviewBugModelRef bug) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Asks for one byte more than the limit, so a larger file arrives as 65537 bytes and shows as
  // over the limit passed below, instead of passing for a complete file of 65536.
  const QByteArray bytes = file.read(HMMaskBugPreset::kMaxBytes + 1);
  QVQtCF::Ref<CFPropertyListRef> list(QVQtCF::createPropertyList(bytes, HMMaskBugPreset::kMaxBytes));
  if (!list.get() || CFGetTypeID(list.get()) != CFDictionaryGetTypeID()) return false;
  // The centre is saved first because the copy below overwrites it. The dictionary is read into a
  // scratch model, so a file that fails to read leaves the caller's bug unchanged.
  const _QVPointF centre = QVPreviewBugModelGetBugCenterRI(bug);
  QVPreviewBugModelHolder read(QVPreviewBugModelCreate());
  if (QVPreviewBugModelInitWithDictionary(read.get(), static_cast<CFDictionaryRef>(list.get())) != 0) return false;
  QVPreviewBugModelCopy(read.get(), bug);
  QVPreviewBugModelSetBugCenterRI(bug, centre);
  QVPreviewBugModelSetConstraintBitfield(bug, 0);
  return true;
}
}  // namespace

const char* HMMaskBugPreset::name(int preset) { return preset >= 1 && preset <= kCount ? kNames[preset - 1] : ""; }

QString HMMaskBugPreset::userFolder() {
  return QVQtPathUtils::getUserAppDataPath().path() + QStringLiteral("/MaskBugPresets");
}

bool HMMaskBugPreset::load(int preset, QVPreviewBugModelRef bug) {
  if (preset < 1 || preset > kCount || !bug) return false;
  const QString user = userFolder() + QLatin1Char('/') + FileName(preset);
  // A user copy that is a link, is missing or does not read is no error: the bug is still
  // untouched then, and the shipped preset is loaded instead.
  if (!QFileInfo(user).isSymLink() && QFileInfo::exists(user) && LoadFile(user, bug)) return true;
  return LoadFile(QStringLiteral(":/MaskBugPresets/") + FileName(preset), bug);
}

int HMMaskBugPreset::stamp(int preset, QVPreviewBugModelRef bug) {
  if (preset < 1 || preset > kCount || !bug) return 1005;
  if (!HMSettings::sharedInstance()->isMaskingBugStampPresetButtonVisible()) return 1026;
  const QString folder = userFolder();
  const QString path = folder + QLatin1Char('/') + FileName(preset);
  // Tested before the folder is made and its permissions are set, so that neither step acts
  // through a link.
  if (QFileInfo(folder).isSymLink() || QFileInfo(path).isSymLink()) {
    QVLogUTF8("HMMaskBugPreset: a link stands where the preset %s would be stamped; nothing written", name(preset));
    return 1006;
  }
  if (!QDir().mkpath(folder)) return 1073;
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QVQtCF::Ref<CFDictionaryRef> form(QVPreviewBugModelCreateDictionaryFromModel(bug));
  if (!form.get()) return 1005;
  // The model's dictionary is immutable, so the entries are removed and added in a mutable copy;
  // the capacity 0 means no limit.
  QVQtCF::Ref<CFMutableDictionaryRef> kept(CFDictionaryCreateMutableCopy(nullptr, 0, form.get()));
  // A preset keeps the bug's shape, not where it stands.
  CFDictionaryRemoveValue(kept.get(), CFSTR("BugCenterX"));
  CFDictionaryRemoveValue(kept.get(), CFSTR("BugCenterY"));
  QVQtCF::Ref<CFStringRef> label(QVQtCF::createString(QString::fromLatin1(name(preset))));
  CFDictionarySetValue(kept.get(), CFSTR("presetName"), label.get());
  QVQtCF::Ref<CFDataRef> data(CFPropertyListCreateData(nullptr, kept.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
  if (!data.get()) return 1073;
  QSaveFile file(path);
  // Without the fallback, open fails where no temporary file can be made, rather than writing
  // straight over the existing copy.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return 1073;
  // The result is not tested here because a failed write makes commit return false, and the old
  // copy then stays in place.
  file.write(QVQtCF::toByteArray(data.get()));
  if (!file.commit()) return 1073;
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return 0;
}

void HMMaskBugPreset::initWithPresetData(CFMutableDictionaryRef dict) {
  CFDictionaryRef model = nullptr;
  if (dict) {
    // The model is retained so that it stays valid whatever the base call does with dict. An entry
    // of another type counts as no model, and the setter then removes the key.
    CFTypeRef found = CFDictionaryGetValue(dict, kBugModelKey);
    if (found && CFGetTypeID(found) == CFDictionaryGetTypeID()) model = static_cast<CFDictionaryRef>(CFRetain(found));
  }
  QVPreset::initWithPresetData(dict);
  setBugModelDict(model);
  if (model) CFRelease(model);
}

void HMMaskBugPreset::setBugModelDict(CFDictionaryRef model) {
  if (model)
    fPresetData->setDictionaryValue(kBugModelKey, model);
  else if (CFMutableDictionaryRef data = fPresetData->getPresetData())
    CFDictionaryRemoveValue(data, kBugModelKey);
}

CFDictionaryRef HMMaskBugPreset::bugModelDict() const { return fPresetData->getDictionaryValue(kBugModelKey); }
