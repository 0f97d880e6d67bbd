// Resize settings pasted to photos that are not open, as one undo step: each photo's former
// settings kept the first time, the pasted ones merged into them on a worker thread while the
// progress shows, and put back (or removed where there were none) on undo.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

#include "QVProgress.h"

class GDStackCtrlr;
class QVCoreStackBundle;
class QWidget;

class GDUndoCmdPaste : public QUndoCommand {
 public:
  // archive: the settings pasted (the resize stack's archive); ids: the photos by catalogue id.
  // progressParent: the window the progress shows over; null runs without a progress window.
  GDUndoCmdPaste(CFDataRef archive, const QStringList& ids, QWidget* progressParent);
  ~GDUndoCmdPaste() override;
  GDUndoCmdPaste(const GDUndoCmdPaste&) = delete;
  GDUndoCmdPaste& operator=(const GDUndoCmdPaste&) = delete;

  void redo() override;
  void undo() override;

  // Of the last run: 0, 1007 when cancelled (the photos done rolled back), the store's code.
  int result() const { return fResult; }
  // Photos whose settings the last redo replaced, and those skipped because the catalogue no
  // longer has them.
  int pasted() const { return fPasted; }
  int skipped() const { return fSkipped; }
  qint64 lastMilliseconds() const { return fMilliseconds; }

  // The pasted stack's bundles merged into a photo's: every bundle takes the pasted settings, the
  // document size keeping the photo's own crop. pasteInto: the photo's archive (none: defaults)
  // with the pasted merged in, one reference; null when neither reads.
  static void mergeBundles(GDStackCtrlr& from, GDStackCtrlr& into, bool keepCrop = true);
  static CFDataRef pasteInto(CFDataRef pasted, CFDataRef former);
  static CFDataRef pasteInto(GDStackCtrlr& source, CFDataRef former);
  // The pasted pairs of bundles (the stack's own and the source's of the same kind), in the
  // resize group's order.
  static QList<QPair<QVCoreStackBundle*, QVCoreStackBundle*>> bundlePairs(GDStackCtrlr& from, GDStackCtrlr& into);

 private:
  // The worker's body: redo or undo of every photo, polling cancel between photos.
  int runRedo(QVProgressRef progress);
  int runUndo();
  void execute(bool undoing);

  CFDataRef fArchive = nullptr;  // one reference
  QStringList fIds;
  QWidget* fParent;
  bool fFormerLoaded = false;
  QHash<QString, QByteArray> fFormer;  // former archives of the photos that had some
  QStringList fGone;                   // photos the catalogue no longer has
  QList<bool> fDone;
  int fResult = 0;
  int fPasted = 0;
  int fSkipped = 0;
  qint64 fMilliseconds = 0;
};
