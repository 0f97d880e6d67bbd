// One batch run: its parameters, the file tree its preparation gathered, and the run itself
// (the folder processor over the tree into the destination), whose outcome goes into the
// parameters' batch result. Reference counted.
#pragma once

#include <QString>

#include <atomic>

#include "CBaseCore.h"
#include "HMBatchEntry.h"
#include "HMBatchParams.h"
#include "QVProgress.h"

class HMBatchJob : public CBaseCore {
 public:
  HMBatchJob() = default;

  HMBatchParams* batchParams() const { return fParams; }
  // Retains the new parameters and releases the old ones.
  void setBatchParams(HMBatchParams* params);
  HMBatchEntry* root() const { return fRoot; }
  int fileCount() const { return fFileCount; }
  // The tree of the parameters' input: 0 or the loader's code.
  int prepare();
  // The largest edit flag of the steps (0 without steps).
  int editStep() const;
  // Opens the module of the step at index with the step's preset, the first one on the tree's
  // first photo (opened as a document without a question): false, and no module opened, when
  // that photo was there and did not open; else true.
  bool runStep(int index);
  // The module that was current when the steps' modules were first opened (empty before).
  const QString& moduleID() const { return fModuleID; }
  void setModuleID(const QString& id) { fModuleID = id; }
  // Processes the tree with the progress (null: none): 0, 1007 when cancelled, or the walk's
  // code; the counts, the failed files and the written files go into the batch result (made
  // when the parameters hold none). Called on the batch's worker.
  int run(QVProgressRef progress);
  // Asks the run to stop after the files in hand (any thread).
  void externalCancel() { fCancel.store(true); }
  bool cancelRequested() const { return fCancel.load(); }

 protected:
  ~HMBatchJob() override;

 private:
  // The source's pixels taken on the preparing thread: the open document's copy, the module's
  // shown photo.
  void takeSourcePixels();
  HMBatchParams* fParams = nullptr;
  HMBatchEntry* fRoot = nullptr;
  int fFileCount = 0;
  int fNotListed = 0;
  QString fModuleID;
  std::atomic<bool> fCancel{false};
};
