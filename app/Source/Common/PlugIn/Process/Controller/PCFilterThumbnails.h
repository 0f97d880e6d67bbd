// The filters browser's pictures in the edit module: made again from a new small copy of the open
// photo only when the edit shows otherwise than when they were made, every one at once.
#pragma once

#include <QByteArray>
#include <QString>

class PCStackDocCtrlr;
class TWStylePreviewCtrlr;

class PCFilterThumbnails {
 public:
  // The pictures of the filters browser over the document (borrowed: read here only). Forced, for
  // another document, without a record of what they show or when their source was set elsewhere
  // since, every picture is made again; otherwise all of them again only when the document's
  // record differs from theirs (PCStackPictureSettings::filterRequiresUpdate), none when it does
  // not. 0; 1026 without a browser (nothing changes). Without a document, or with a source that
  // cannot be rendered, the browser's cells are left empty and no record, so the next call makes
  // them again.
  int resetFilterCache(PCStackDocCtrlr* doc, TWStylePreviewCtrlr* styles, bool force);
  // Whether the last successful call made the pictures again.
  bool madeAgain() const { return fMadeAgain; }
  // Forgets what the pictures show (the document closed or the module left).
  void clear();

 private:
  QByteArray fShown;  // the record the pictures were made for
  const PCStackDocCtrlr* fShownDoc = nullptr;
  QString fShownDocID;
  qint64 fSourceKey = 0;  // the browser's source as set here
  bool fMadeAgain = false;
};
