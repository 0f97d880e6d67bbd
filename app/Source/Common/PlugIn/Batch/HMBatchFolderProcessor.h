// Carries out one batch: gathers its files into a tree, walks it folder by folder (mirroring the
// source's folders under the destination when asked), and for each file renders the steps and
// writes the result under the names the rules build, several files side by side. A failing file
// is counted and named and never stops the batch; only cancelling does.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <mutex>

#include "HMBatchEntry.h"
#include "HMExportRunner.h"
#include "QVDoc.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class HMBatchParams;
class HMBatchStep;
class HMExportPhoto;
class KTZPreset;

class HMBatchFolderProcessor {
 public:
  // What happened to one file: its code (0 written or skipped), the file written (empty when
  // none) and whether a file of its name was kept by the existing-files choice.
  struct FileOutcome {
    QString source;
    QString written;
    int code = 0;
    bool skipped = false;
  };
  // A code of a file whose result would stand where its source is, or whose built name is no
  // single legal file name.
  static constexpr int kRefusedName = 1056;
  // A file whose bytes are not of the format its extension names.
  static constexpr int kNotThatFormat = 1003;

  HMBatchFolderProcessor();
  ~HMBatchFolderProcessor();
  HMBatchFolderProcessor(const HMBatchFolderProcessor&) = delete;
  HMBatchFolderProcessor& operator=(const HMBatchFolderProcessor&) = delete;

  // The files rendered side by side (at least 1; a new processor's: the machine's processors).
  void setThreads(int threads) { fThreads = threads > 0 ? threads : 1; }
  int threads() const { return fThreads; }
  void setUseGPU(bool on) { fUseGPU = on; }
  // A file passed over (retained; counted as done without being written).
  void setFileToSkip(HMBatchEntry* entry);
  // Called for each file once it ended (any thread of the batch's, one at a time).
  void setFileDoneFunc(std::function<void(HMBatchEntry*, const FileOutcome&)> done) { fDone = std::move(done); }
  void setTotal(int total) { fTotal = total; }
  int total() const { return fTotal; }

  // The tree of the parameters' input: their source's list when it holds one, else their source
  // folder (with its subfolders when asked); the destination is never listed. 0 and the root
  // (one reference for the caller) with its file count, or the loader's code.
  int prepare(HMBatchParams* params, HMBatchEntry*& outRoot, int& outCount);
  // Every file of folder (and of its subfolders) into destination: 0, 1007 when cancelled, -1
  // when a destination folder cannot be made, 1005 for a missing argument.
  int processFolder(HMBatchParams* params, HMBatchEntry* folder, const QVQtPath& destination, QVProgressRef progress);
  // The first step of the edit module, borrowed, or null.
  static HMBatchStep* processPluginPresent(HMBatchParams* params);
  // The progress title for a file: "(<current> of <total>) <name>".
  static QString progressTitle(const QString& name, int current, int total);

  // Counts after a run: files done (written or skipped), failed, skipped; the outcomes of the
  // failed files in the order they ended, and the files written in that order.
  int completed() const { return fCompleted; }
  int failed() const { return fFailed; }
  int skipped() const { return fSkipped; }
  int notProcessed() const { return fNotProcessed; }
  const QList<FileOutcome>& failures() const { return fFailures; }
  const QList<QVQtPath>& writtenFiles() const { return fWritten; }

  // One file into folder (made already) as its name's turn says (serial numbers count from the
  // rules' first number plus turn): renders and saves it (HMBatchFolderProcessorSave.cpp).
  FileOutcome processFile(HMBatchParams* params, HMBatchEntry* file, const QString& folder, int turn,
                          QVProgressRef progress);
  // The photo (its file or its document) written into the folder at that turn under the
  // batch's format, size, names and existing-files choice (HMBatchFolderProcessorSave.cpp).
  FileOutcome writePhoto(HMBatchParams* params, HMBatchEntry* file, const QString& into, int turn, HMExportPhoto* photo,
                         QVProgressRef progress, FileOutcome outcome);
  // The older watermark module's preset stamped on a flat document, which becomes the stamped
  // composite (its profile and metadata kept): 0 or the module's code (HMBatchFolderProcessorSave.cpp).
  static int stampWatermark(KTZPreset* preset, QVDocRef& flat);
  // The base name the rules give the file at that turn, made legal; empty when none is left.
  static QString createName(HMBatchParams* params, HMBatchEntry* file, int turn);

 private:
  struct Task {
    HMBatchEntry* file;
    QString folder;
    int turn;
  };
  int planFolder(HMBatchParams* params, HMBatchEntry* folder, const QString& destination, QList<Task>& tasks);
  void finishFile(HMBatchEntry* file, const FileOutcome& outcome);
  int fThreads;
  bool fUseGPU = false;
  int fTotal = 0;
  int fCompleted = 0;
  int fFailed = 0;
  int fSkipped = 0;
  int fNotProcessed = 0;
  HMBatchEntry* fFileToSkip = nullptr;
  std::function<void(HMBatchEntry*, const FileOutcome&)> fDone;
  QList<FileOutcome> fFailures;
  QList<QVQtPath> fWritten;
  // Names this run took (written or being written): a later file's same name is numbered.
  QStringList fClaimed;
  // Guards the counts, lists and claimed names across the batch's threads.
  std::mutex fLock;
  // What the runner's files of this batch share (its names taken, its naming engine).
  HMExportRunner::Shared fRunner;
};
