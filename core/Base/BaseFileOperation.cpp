// Queued copy and move commands and their performance: unique target names, moves, copies
// through the core's copier with a progress stage per copied file, first failure kept.
#include "BaseFileOperation.h"

#include "BaseFileMgrUtil.h"
#include "CBaseCoreFile.h"
#include "QVBase.h"
#include "QVLocale.h"
#include "QVLog.h"

#include <new>

BaseFileOperationCmd::~BaseFileOperationCmd() {
  if (fItems) CFRelease(fItems);
  if (fDestination) CFRelease(fDestination);
}

void BaseFileOperationCmd::setItems(CFArrayRef items) {
  // Retained before the old array is released: setting the array already held would otherwise drop
  // its last reference before taking the new one.
  if (items) CFRetain(items);
  if (fItems) CFRelease(fItems);
  fItems = items;
}

void BaseFileOperationCmd::setDestination(CFURLRef destination) {
  if (destination) CFRetain(destination);
  if (fDestination) CFRelease(fDestination);
  fDestination = destination;
}

BaseFileOperation::BaseFileOperation() {
  fCommands = CFArrayCreateMutable(kCFAllocatorDefault, 0, QVUtilsGetArrayCallbacks());
  if (!fCommands) throw std::bad_alloc();
}

BaseFileOperation::~BaseFileOperation() {
  if (fCommands) CFRelease(fCommands);
  if (fProgress) QVProgressRelease(fProgress);
}

// Holds one reference until another progress, or null, is set or the operation is destroyed. The
// copy callback reports to this object.
void BaseFileOperation::setProgress(QVProgressRef progress) {
  if (progress) QVProgressRetain(progress);
  if (fProgress) QVProgressRelease(fProgress);
  fProgress = progress;
}

int BaseFileOperation::addCommand(int32_t kind, CFArrayRef items, CFURLRef destination) {
  QVRef<BaseFileOperationCmd> cmd(new BaseFileOperationCmd(kind));
  // The command keeps its own copy of the list, so later changes by the caller do not reach it.
  CFHolder<CFArrayRef> copy(CFArrayCreateCopy(kCFAllocatorDefault, items));
  // Nothing has been appended yet, so a failed list copy leaves the queue as it was.
  if (!copy) return kQVResultNotCreated;
  cmd->setItems(copy.get());
  cmd->setDestination(destination);
  CFArrayAppendValue(fCommands, cmd.get());
  return 0;
}

int BaseFileOperation::copyItems(CFArrayRef items, CFURLRef destination) {
  return addCommand(BaseFileOperationCmd::kCopy, items, destination);
}

int BaseFileOperation::moveItems(CFArrayRef items, CFURLRef destination) {
  return addCommand(BaseFileOperationCmd::kMove, items, destination);
}

// The suffix in the user's language.
CFStringRef BaseFileOperationMac::CopySuffix() { return QVLocaleGetString(CFSTR("copy")); }

// Performs the commands in the order they were added. They stay in the queue afterwards, so a
// second call would perform them again.
int BaseFileOperationMac::performOperations(QVProgressRef progress) {
  setProgress(progress);
  int result = 0;
  for (CFIndex i = 0, n = CFArrayGetCount(fCommands); i < n; ++i) {
    auto* cmd = static_cast<const BaseFileOperationCmd*>(CFArrayGetValueAtIndex(fCommands, i));
    int r = performCopyCmd(cmd->GetItems(), cmd->GetDestination(), cmd->GetKind() == BaseFileOperationCmd::kMove);
    // A failed command does not stop the later ones. With results 0, 17 and 5 the caller gets 17.
    if (result == 0) result = r;
  }
  return result;
}

// Gives each item a unique target in the destination folder, then moves or copies it. Moves go
// through CBaseCoreFile and do not use the copy callback below; copies run through
// performItemCopy.
int BaseFileOperationMac::performCopyCmd(CFArrayRef items, CFURLRef destination, bool move) {
  int result = 0;
  // A null list counts as empty and succeeds.
  for (CFIndex i = 0, n = items ? CFArrayGetCount(items) : 0; i < n; ++i) {
    CFTypeRef value = CFArrayGetValueAtIndex(items, i);
    int r;
    // The list may hold values of other types, so the type is checked before the cast. A wrong
    // entry costs only itself: the loop goes on with the next one.
    if (!value || CFGetTypeID(value) != CFURLGetTypeID()) {
      r = kQVResultBadParam;
    } else {
      CFURLRef item = static_cast<CFURLRef>(value);
      bool folder = CBaseCoreFile::IsDir(item);
      CFHolder<CFStringRef> name(CFURLCopyLastPathComponent(item));
      CFHolder<CFURLRef> target(
          name ? CBaseCoreFile::CreateUniquePathName(destination, name.get(), !folder, CopySuffix(), nullptr)
               : nullptr);
      if (!target)
        r = kQVResultBadParam;
      else if (move)
        r = CBaseCoreFile::MoveFile(item, target.get());
      else
        r = performItemCopy(item, target.get(), false);
    }
    // Every item is tried; the first failure is what the caller hears of.
    if (result == 0) result = r;
  }
  return result;
}

// Copies one item to a target path the caller has already chosen, and gives back the copier's
// result unchanged. The last argument is ignored.
int BaseFileOperationMac::performItemCopy(CFURLRef source, CFURLRef target, bool) {
  std::string from, to;
  // A null URL or a path over the length limit on either side ends here with ENOENT, before the
  // copier has made anything.
  if (!BaseURLToPath(source, &from) || !BaseURLToPath(target, &to)) return ENOENT;
  fCopying = true;
  // The copier takes a plain function pointer, so the static copyFileCB is passed with this object
  // as its context and casts it back.
  int err = BaseCopyItem(from, to, &BaseFileOperationMac::copyFileCB, this);
  fCopying = false;
  return err;
}

int BaseFileOperationMac::copyFileCB(BaseCopyWhat what, BaseCopyStage stage, const std::string& source,
                                     const std::string&, void* context) {
  return static_cast<BaseFileOperationMac*>(context)->copyFileCBImpl(what, stage, source);
}

// Runs at the start and finish of every file, folder and link, nested ones included. Each call
// updates the progress, but only the start of a file opens a new stage, named after that file.
int BaseFileOperationMac::copyFileCBImpl(BaseCopyWhat what, BaseCopyStage stage, const std::string& source) {
  int answer = QVProgressDoProgressUpdateStage(fProgress, 0);
  if (what == BaseCopyWhat::kFile && stage == BaseCopyStage::kStart) {
    size_t slash = source.rfind('/');
    CFHolder<CFStringRef> name(BaseCreateString(slash == std::string::npos ? source : source.substr(slash + 1)));
    int begin = QVProgressDoProgressBeginStage(fProgress, 0, name.get(), 0);
    // The update's answer takes precedence, but a non-zero answer from either call is enough to
    // stop.
    if (answer == 0) answer = begin;
  }
  // The copier turns any non-zero answer into its cancelled result, and BaseCopyItem then removes
  // the partial target.
  return answer != 0 ? 1 : 0;
}
