// A user's file replaced from Qt code through the image-format interface's file save.
#include "QVQtSaveFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

// Wraps one image-format file save at a time: begin opens it and records its temporary path, then
// commit, commitNew or discard ends it. A non-null fSave means a save is open, and destruction
// discards one still open.
QVQtSaveFile::~QVQtSaveFile() { discard(); }

int QVQtSaveFile::begin(const QString& target) {
  // A save still open from an earlier begin is dropped first.
  discard();
  if (target.isEmpty()) {
    QV_LOG_EVENT(EINVAL);
    return EINVAL;
  }
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(target)));
  if (!url.get()) {
    QV_LOG_EVENT(EINVAL);
    return EINVAL;
  }
  if (int err = QVImageFormatFileSaveCreate(url.get(), &fSave)) return err;
  fTarget = target;
  fTemp = QVQtPathUtils::pathFromURL(QVImageFormatFileSaveGetTempURL(fSave));
  return 0;
}

int QVQtSaveFile::commit() {
  if (!fSave) {
    QV_LOG_EVENT(EINVAL);
    return EINVAL;
  }
  const int err = QVImageFormatFileSaveCommit(fSave);
  // The save is released even when the commit fails, so another try needs a new begin.
  QVImageFormatFileSaveRelease(fSave);
  fSave = nullptr;
  fTemp.clear();
  return err;
}

int QVQtSaveFile::commitNew(const QString& fileName) {
  if (!fSave || fileName.isEmpty()) {
    QV_LOG_EVENT(EINVAL);
    return EINVAL;
  }
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(fileName));
  const int err = QVImageFormatFileSaveCommitNew(fSave, name.get());
  // A taken name leaves the save open, so the caller can try again with another name.
  if (err == EEXIST) return err;
  QVImageFormatFileSaveRelease(fSave);
  fSave = nullptr;
  fTemp.clear();
  // The target now names the new file, in the folder of the old target.
  if (err == 0) fTarget = QFileInfo(fTarget).dir().filePath(fileName);
  return err;
}

void QVQtSaveFile::discard() {
  if (fSave) QVImageFormatFileSaveRelease(fSave);
  fSave = nullptr;
  fTemp.clear();
}
