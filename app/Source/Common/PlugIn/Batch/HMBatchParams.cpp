// The batch parameters: steps, rules, source and result held with references, the destination
// folder, and the property-list form with its keys.
#include "HMBatchParams.h"

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

#include "HMBatchNameRule.h"
#include "HMBatchResult.h"
#include "HMBatchSource.h"
#include "HMBatchStep.h"
#include "HMConstants.h"
#include "QVQtCF.h"
#include "QVUtilsDictionary.h"
#include "QVUtilsPlist.h"

namespace {

QVQtCF::Ref<CFStringRef> BatchParamsKey(const char* key) {
  // Callers use the returned Ref as a temporary, which lives until the end of the full expression.
  // Call get() inside the same statement and do not keep the raw pointer for a later one.
  return QVQtCF::Ref<CFStringRef>(QVQtCF::createString(QString::fromLatin1(key)));
}

void BatchParamsSetInt(CFMutableDictionaryRef dictionary, const char* key, int value) {
  QVUtilsCFDictionarySetValueInt(dictionary, BatchParamsKey(key).get(), value);
}

int BatchParamsInt(CFDictionaryRef dictionary, const char* key) {
  const void* value = CFDictionaryGetValue(dictionary, BatchParamsKey(key).get());
  // The type is checked before the value is read, so a string or dictionary stored under a
  // number's key counts as missing and gives 0. A CFBoolean is not a CFNumber either, which is why
  // save writes its flags as the integers 1 and 0.
  if (!value || CFGetTypeID(value) != CFNumberGetTypeID()) return 0;
  return QVUtilsCFDictionaryGetValueInt(dictionary, BatchParamsKey(key).get());
}

void BatchParamsSetString(CFMutableDictionaryRef dictionary, const char* key, const QString& text) {
  QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(text));
  CFDictionarySetValue(dictionary, BatchParamsKey(key).get(), value.get());
}

// The string under key; false when there is none or it is of another type.
bool BatchParamsString(CFDictionaryRef dictionary, const char* key, QString& out) {
  const void* value = CFDictionaryGetValue(dictionary, BatchParamsKey(key).get());
  // On failure out is left untouched, so a caller that passes a field directly keeps the value the
  // field already had.
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return false;
  out = QVQtCF::toQString(value);
  return true;
}

// A folder as a dictionary holding its path.
void BatchParamsSetPath(CFMutableDictionaryRef dictionary, const char* key, const QVQtPath& path) {
  // The path is wrapped in a dictionary of its own: the folder /out under "dest_path" is stored as
  // dest_path = { path = /out }. BatchParamsPath expects this nesting and refuses a bare string.
  // The outer dictionary retains the inner one, so the local Ref may go at the end.
  QVQtCF::Ref<CFMutableDictionaryRef> mark(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  BatchParamsSetString(mark.get(), "path", path.path());
  CFDictionarySetValue(dictionary, BatchParamsKey(key).get(), mark.get());
}

bool BatchParamsPath(CFDictionaryRef dictionary, const char* key, QVQtPath& out) {
  const void* value = CFDictionaryGetValue(dictionary, BatchParamsKey(key).get());
  if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID()) return false;
  QString path;
  // An empty path counts as no folder, so load never replaces a held folder with an empty one.
  if (!BatchParamsString(static_cast<CFDictionaryRef>(value), "path", path) || path.isEmpty()) return false;
  out = QVQtPath(path, true);
  return true;
}

// The array is borrowed from the dictionary and is valid only while the dictionary holds it. A
// missing value or one of another type gives null, which load treats as nothing to add.
CFArrayRef BatchParamsArray(CFDictionaryRef dictionary, const char* key) {
  const void* value = CFDictionaryGetValue(dictionary, BatchParamsKey(key).get());
  return value && CFGetTypeID(value) == CFArrayGetTypeID() ? static_cast<CFArrayRef>(value) : nullptr;
}

}  // namespace

HMBatchParams::~HMBatchParams() {
  clearSteps();
  clearNameRules();
  if (fSource) fSource->Release();
  if (fResult) fResult->Release();
}

void HMBatchParams::addStep(HMBatchStep* step) {
  if (!step) return;
  // There is one reference for each entry in the list, so a step added twice is retained twice and
  // clearSteps releases it twice.
  step->AddRef();
  fSteps.push_back(step);
}

void HMBatchParams::clearSteps() {
  for (HMBatchStep* step : fSteps) step->Release();
  fSteps.clear();
}

HMBatchStep* HMBatchParams::getStep(const QString& pluginID) const {
  for (HMBatchStep* step : fSteps)
    if (step->pluginID() == pluginID) return step;
  return nullptr;
}

bool HMBatchParams::resizePresent() const { return getStep(HMConstants::kQVKTZPluginIDResize) != nullptr; }

void HMBatchParams::clearNameRules() {
  for (HMBatchNameRule* rule : fNameRules) rule->Release();
  fNameRules.clear();
}

void HMBatchParams::setNameRules(const QList<HMBatchNameRule*>& rules) {
  // The new rules are retained before the old ones are released. A rule found in both lists might
  // otherwise lose its last reference in clearNameRules and be appended after it was freed.
  for (HMBatchNameRule* rule : rules)
    if (rule) rule->AddRef();
  clearNameRules();
  for (HMBatchNameRule* rule : rules)
    if (rule) fNameRules.append(rule);
}

// The elements are cast without a type check, so the array must hold HMBatchNameRule pointers and
// not the dictionaries of the stored form. A null array gives an empty list, which removes every
// rule held.
void HMBatchParams::setNameRules(CFArrayRef rules) {
  QList<HMBatchNameRule*> list;
  const CFIndex count = rules ? CFArrayGetCount(rules) : 0;
  for (CFIndex i = 0; i < count; ++i)
    list.append(static_cast<HMBatchNameRule*>(const_cast<void*>(CFArrayGetValueAtIndex(rules, i))));
  setNameRules(list);
}

void HMBatchParams::setSource(HMBatchSource* source) {
  // Retaining first makes it harmless to set the source already held, even when this object has
  // its last reference. setBatchResult keeps the same order for the same reason.
  if (source) source->AddRef();
  if (fSource) fSource->Release();
  fSource = source;
}

int HMBatchParams::sourceType() const { return fSource ? fSource->sourceType() : -1; }

void HMBatchParams::setBatchResult(HMBatchResult* result) {
  if (result) result->AddRef();
  if (fResult) fResult->Release();
  fResult = result;
}

QVQtPath HMBatchParams::makeDestPath() const {
  // With kDestFolder, destination /out and subfolder name web, the answer is /out/web when the
  // subfolder is asked for, and /out when it is not or has no name. The other two choices skip
  // this block even when a destination is set, and so does kDestFolder without one; they fall
  // through to the source folder.
  if (fDest == kDestFolder && !fDestPath.isEmpty()) {
    if (fPutInSubfolder && !fSubfolderName.isEmpty()) return QVQtPath(fDestPath.path() + '/' + fSubfolderName, true);
    return fDestPath;
  }
  if (!fSourcePath.isEmpty()) return fSourcePath;
  return QVQtPath();
}

int HMBatchParams::save(QByteArray& outBytes) const {
  QVQtCF::Ref<CFMutableDictionaryRef> dictionary(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  const int err = save(dictionary.get());
  if (err != 0) return err;
  QVQtCF::Ref<CFDataRef> xml(QVUtilsCreateXMLData(nullptr, dictionary.get()));
  // When no XML could be made, outBytes keeps what it held before and the answer is still 0.
  if (xml) outBytes = QVQtCF::toByteArray(xml.get());
  return 0;
}

int HMBatchParams::save(CFMutableDictionaryRef dictionary) const {
  // An empty folder writes no key at all, and reading such a form back leaves the reader's own
  // folder as it was. The silent-run flag and the thread count are not part of the stored form.
  if (!fSourcePath.isEmpty()) BatchParamsSetPath(dictionary, "source_path", fSourcePath);
  if (!fDestPath.isEmpty()) BatchParamsSetPath(dictionary, "dest_path", fDestPath);
  BatchParamsSetInt(dictionary, "show_files_when_done", fShowFilesWhenDone ? 1 : 0);
  BatchParamsSetInt(dictionary, "dest", fDest);
  BatchParamsSetInt(dictionary, "match_source_folders", fMatchSourceFolders ? 1 : 0);
  BatchParamsSetString(dictionary, "color_profile_name", fColorProfileName);
  BatchParamsSetInt(dictionary, "include_subfolders", fIncludeSubfolders ? 1 : 0);
  BatchParamsSetInt(dictionary, "file_type", fFileType);
  BatchParamsSetInt(dictionary, "quality", fQuality);
  BatchParamsSetInt(dictionary, "existing_files", fExistingFiles);
  BatchParamsSetInt(dictionary, "put_in_subfolder", fPutInSubfolder ? 1 : 0);
  BatchParamsSetString(dictionary, "subfolder_name", fSubfolderName);
  if (!fNameRules.isEmpty()) {
    QVQtCF::Ref<CFMutableArrayRef> rules(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (HMBatchNameRule* rule : fNameRules) {
      // Each rule writes its own dictionary, and the array retains it, so the Ref can drop it
      // after each pass. A rule that gives none is left out. Order matters, since load appends the
      // entries in array order.
      QVQtCF::Ref<CFMutableDictionaryRef> one(rule->createDictionary());
      if (one) CFArrayAppendValue(rules.get(), one.get());
    }
    CFDictionarySetValue(dictionary, BatchParamsKey("name_rules").get(), rules.get());
  }
  // Unlike the rules, the steps are written even when there are none, as an empty array.
  QVQtCF::Ref<CFMutableArrayRef> steps(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  for (HMBatchStep* step : fSteps) {
    QVQtCF::Ref<CFMutableDictionaryRef> one(step->createDictionary());
    if (one) CFArrayAppendValue(steps.get(), one.get());
  }
  CFDictionarySetValue(dictionary, BatchParamsKey("steps").get(), steps.get());
  BatchParamsSetInt(dictionary, "name_rules_enabled", fNameRulesEnabled ? 1 : 0);
  // The size a batch of this program resizes to rides beside the steps (0: none).
  BatchParamsSetInt(dictionary, "long_edge", fLongEdge);
  return 0;
}

int HMBatchParams::load(const QByteArray& bytes) {
  // The size is checked before anything is parsed. The limit is 1 << 20, that is 1048576 bytes: a
  // form of exactly that size is still read, and one byte more is ignored.
  if (bytes.isEmpty() || bytes.size() > kMaxStoredBytes) return 0;
  QVQtCF::Ref<CFPropertyListRef> list(QVQtCF::createPropertyList(bytes, kMaxStoredBytes));
  if (!list || CFGetTypeID(list.get()) != CFDictionaryGetTypeID()) return 0;
  return load(static_cast<CFDictionaryRef>(list.get()));
}

// Start from a new object to get just the stored batch. Rules and steps are appended to those
// held, and strings and folders without a key keep their value, while a missing number is set to
// 0: without "quality" the default of 100 becomes 0.
int HMBatchParams::load(CFDictionaryRef dictionary) {
  if (!dictionary) return 0;
  // One variable can serve both folders because BatchParamsPath writes it only on success; a
  // missing "dest_path" does not copy the source folder into the destination.
  QVQtPath path;
  if (BatchParamsPath(dictionary, "source_path", path)) fSourcePath = path;
  if (BatchParamsPath(dictionary, "dest_path", path)) fDestPath = path;
  if (BatchParamsInt(dictionary, "show_files_when_done") > 0) fShowFilesWhenDone = true;
  fDest = BatchParamsInt(dictionary, "dest");
  fMatchSourceFolders = BatchParamsInt(dictionary, "match_source_folders") != 0;
  BatchParamsString(dictionary, "color_profile_name", fColorProfileName);
  fIncludeSubfolders = BatchParamsInt(dictionary, "include_subfolders") != 0;
  fFileType = BatchParamsInt(dictionary, "file_type");
  fQuality = BatchParamsInt(dictionary, "quality");
  fExistingFiles = BatchParamsInt(dictionary, "existing_files");
  fPutInSubfolder = BatchParamsInt(dictionary, "put_in_subfolder") != 0;
  BatchParamsString(dictionary, "subfolder_name", fSubfolderName);
  if (CFArrayRef rules = BatchParamsArray(dictionary, "name_rules")) {
    for (CFIndex i = 0; i < CFArrayGetCount(rules); ++i) {
      const void* one = CFArrayGetValueAtIndex(rules, i);
      if (!one || CFGetTypeID(one) != CFDictionaryGetTypeID()) continue;
      auto* rule = new HMBatchNameRule();
      rule->load(static_cast<CFDictionaryRef>(one));
      // The rule is appended without AddRef, unlike in setNameRules: the list takes over the
      // reference that came with new, and clearNameRules releases it.
      fNameRules.append(rule);
    }
  }
  if (CFArrayRef steps = BatchParamsArray(dictionary, "steps")) {
    for (CFIndex i = 0; i < CFArrayGetCount(steps); ++i) {
      const void* one = CFArrayGetValueAtIndex(steps, i);
      if (!one || CFGetTypeID(one) != CFDictionaryGetTypeID()) continue;
      QVRef<HMBatchStep> step(new HMBatchStep());
      step->load(static_cast<CFDictionaryRef>(one));
      // addStep takes a reference of its own, so the step stays alive when the local QVRef ends
      // with this pass.
      addStep(step.get());
    }
  }
  fNameRulesEnabled = BatchParamsInt(dictionary, "name_rules_enabled") > 0;
  // A negative stored size is raised to 0, so -5 reads as the photo's own size.
  fLongEdge = std::max(0, BatchParamsInt(dictionary, "long_edge"));
  return 0;
}
