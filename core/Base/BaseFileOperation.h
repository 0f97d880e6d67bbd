// File operations: the queued copy and move commands (BaseFileOperationCmd), the abstract
// operation that keeps them (BaseFileOperation) and the performer over the core's copier.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFURL.h>

#include <string>

#include "BaseFileCopy.h"
#include "CBaseCore.h"
#include "QVFileOperation.h"

class BaseFileOperationCmd : public CBaseCore {
 public:
  enum { kCopy = 1, kMove = 2 };
  explicit BaseFileOperationCmd(int32_t kind) : fKind(kind) {}
  ~BaseFileOperationCmd() override;
  void setItems(CFArrayRef items);
  void setDestination(CFURLRef destination);
  int32_t GetKind() const { return fKind; }
  CFArrayRef GetItems() const { return fItems; }
  CFURLRef GetDestination() const { return fDestination; }

 private:
  int32_t fKind;
  CFArrayRef fItems = nullptr;
  CFURLRef fDestination = nullptr;
};

class BaseFileOperation : public CBaseCore {
 public:
  BaseFileOperation();
  ~BaseFileOperation() override;
  virtual int performOperations(QVProgressRef progress) = 0;

  int copyItems(CFArrayRef items, CFURLRef destination);
  int moveItems(CFArrayRef items, CFURLRef destination);
  void setProgress(QVProgressRef progress);

  QVFileOperationRef Handle() { return reinterpret_cast<QVFileOperationRef>(this); }
  static BaseFileOperation* From(QVFileOperationRef ref) { return reinterpret_cast<BaseFileOperation*>(ref); }

 protected:
  int addCommand(int32_t kind, CFArrayRef items, CFURLRef destination);

  QVProgressRef fProgress = nullptr;
  CFMutableArrayRef fCommands = nullptr;  // BaseFileOperationCmd, one reference each
};

// Performs the commands with the core's recursive copier; the class keeps its historical
// name, the copier stands in for the platform's.
class BaseFileOperationMac : public BaseFileOperation {
 public:
  int performOperations(QVProgressRef progress) override;

  int performCopyCmd(CFArrayRef items, CFURLRef destination, bool move);
  int performItemCopy(CFURLRef source, CFURLRef target, bool move);

  static int copyFileCB(BaseCopyWhat what, BaseCopyStage stage, const std::string& source, const std::string& target,
                        void* context);
  int copyFileCBImpl(BaseCopyWhat what, BaseCopyStage stage, const std::string& source);

  // The suffix every target name carries ("copy", in the user's language once the core
  // has translations).
  static CFStringRef CopySuffix();

 private:
  bool fCopying = false;  // the copier's state: set while a copy runs
};
