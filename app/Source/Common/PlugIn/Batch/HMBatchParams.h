// The parameters of a batch: where its photos come from and go, their format and names, what
// happens to a file of the same name, the ordered steps it applies to every file, and the stored
// form (a property list) a saved batch keeps them in. Reference counted.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

#include "CBaseCore.h"
#include "QVQtPath.h"

class HMBatchNameRule;
class HMBatchResult;
class HMBatchSource;
class HMBatchStep;

class HMBatchParams : public CBaseCore {
 public:
  // Where the results go ("dest").
  enum Destination { kDestFolder = 0, kDestSourceFolder = 1, kDestReplaceSource = 2 };
  // A file of the result's name already there ("existing_files"): a new name beside it, left
  // alone (the photo counted as skipped), or the old file put into the Trash first.
  enum ExistingFiles { kKeepBoth = 0, kReplace = 1, kSkip = 2 };
  // The stored form's largest size read back; a larger one reads as defaults.
  static constexpr qsizetype kMaxStoredBytes = 1 << 20;

  HMBatchParams() = default;

  // Appends the step and takes a reference to it; a null step is ignored.
  void addStep(HMBatchStep* step);
  // Releases every step and empties the list.
  void clearSteps();
  // The first step whose module id is pluginID (letter case counts), borrowed; null when none.
  HMBatchStep* getStep(const QString& pluginID) const;
  size_t stepCount() const { return fSteps.size(); }
  HMBatchStep* stepAt(size_t index) const { return index < fSteps.size() ? fSteps[index] : nullptr; }
  // Whether a step is the resize module's.
  bool resizePresent() const;
  // The batch never renders in tiles.
  bool tilingEnabled() const { return false; }

  const QVQtPath& destPath() const { return fDestPath; }
  void setDestPath(const QVQtPath& path) { fDestPath = path; }
  const QVQtPath& sourcePath() const { return fSourcePath; }
  void setSourcePath(const QVQtPath& path) { fSourcePath = path; }
  // The image-format type of the results (2 JPEG, 3 TIFF, 4 PSD, 8 PNG; 0 the source's own).
  int fileType() const { return fFileType; }
  void setFileType(int type) { fFileType = type; }
  int quality() const { return fQuality; }
  void setQuality(int quality) { fQuality = quality; }
  // The profile the results are converted to (empty: sRGB).
  const QString& colorProfileName() const { return fColorProfileName; }
  void setColorProfileName(const QString& name) { fColorProfileName = name; }
  int existingFiles() const { return fExistingFiles; }
  void setExistingFiles(int choice) { fExistingFiles = choice; }
  bool includeSubfolders() const { return fIncludeSubfolders; }
  void setIncludeSubfolders(bool on) { fIncludeSubfolders = on; }
  int dest() const { return fDest; }
  void setDest(int dest) { fDest = dest; }
  bool matchSourceFolders() const { return fMatchSourceFolders; }
  void setMatchSourceFolders(bool on) { fMatchSourceFolders = on; }
  const QString& subfolderName() const { return fSubfolderName; }
  void setSubfolderName(const QString& name) { fSubfolderName = name; }
  bool putInSubfolder() const { return fPutInSubfolder; }
  void setPutInSubfolder(bool on) { fPutInSubfolder = on; }
  bool showFilesWhenDone() const { return fShowFilesWhenDone; }
  void setShowFilesWhenDone(bool on) { fShowFilesWhenDone = on; }
  bool nameRulesEnabled() const { return fNameRulesEnabled; }
  void setNameRulesEnabled(bool on) { fNameRulesEnabled = on; }
  bool silentRun() const { return fSilentRun; }
  void setSilentRun(bool on) { fSilentRun = on; }
  // The threads the batch renders with (files side by side, one each); 0: the machine's.
  int threads() const { return fThreads; }
  void setThreads(int threads) { fThreads = threads; }
  // The results' long edge in pixels (0: the photo's own size); the resize step's size.
  int longEdge() const { return fLongEdge; }
  void setLongEdge(int pixels) { fLongEdge = pixels; }

  // The naming rules (borrowed; the parameters hold a reference to each). Set replaces them
  // with the given rules, each retained.
  const QList<HMBatchNameRule*>& nameRules() const { return fNameRules; }
  void setNameRules(const QList<HMBatchNameRule*>& rules);
  // The same from an array holding rules (CBaseCore objects).
  void setNameRules(CFArrayRef rules);

  HMBatchSource* source() const { return fSource; }
  void setSource(HMBatchSource* source);
  // -1 without a source, else the source's kind.
  int sourceType() const;
  HMBatchResult* batchResult() const { return fResult; }
  void setBatchResult(HMBatchResult* result);

  // The folder results go into: the destination (with its subfolder when asked and named) for
  // kDestFolder with a destination, else the source folder, else empty.
  QVQtPath makeDestPath() const;

  // The stored form: a property list dictionary (XML in the bytes). Reading adds the stored
  // steps and rules to those held; a missing key reads as 0 or empty; bytes that do not parse,
  // are no dictionary or are larger than kMaxStoredBytes change nothing. Always 0.
  virtual int save(QByteArray& outBytes) const;
  virtual int save(CFMutableDictionaryRef dictionary) const;
  virtual int load(const QByteArray& bytes);
  virtual int load(CFDictionaryRef dictionary);

 protected:
  ~HMBatchParams() override;

 private:
  void clearNameRules();
  std::vector<HMBatchStep*> fSteps;
  QVQtPath fDestPath;
  QVQtPath fSourcePath;
  int fFileType = 4;
  int fQuality = 100;
  QString fColorProfileName;
  int fExistingFiles = kKeepBoth;
  bool fIncludeSubfolders = false;
  int fDest = kDestFolder;
  bool fMatchSourceFolders = false;
  QString fSubfolderName;
  bool fPutInSubfolder = false;
  bool fShowFilesWhenDone = false;
  bool fNameRulesEnabled = false;
  bool fSilentRun = false;
  int fThreads = 0;
  int fLongEdge = 0;
  QList<HMBatchNameRule*> fNameRules;
  HMBatchSource* fSource = nullptr;
  HMBatchResult* fResult = nullptr;
};
