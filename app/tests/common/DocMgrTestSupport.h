// The document manager in the window and module tests: real documents opened from small JPEGs
// the test writes, a recorder in the window's places (open step, close, save, the question) and
// the requests loadDocs was given.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include "HMDoc.h"
#include "HMDocCloseHandler.h"
#include "HMDocMgr.h"
#include "HMDocOpenedPlain.h"
#include "HMOpenInfo.h"
#include "HMSaveInfo.h"

namespace docmgrtest {

// A small grey JPEG at path; false when it cannot be written.
inline bool WriteJpeg(const QString& path, int width = 16, int height = 12) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(128, 128, 128));
  return image.save(path, "JPEG");
}

// Stands where the main window will: opens through the plain step unless told to refuse,
// records closes (with the option: 1 when the document was saved just before) and saves.
class DocMgrRecorder : public HMDocOpenedHandler, public HMDocCloseHandler {
 public:
  DocMgrRecorder() {
    HMDocMgr* manager = HMDocMgr::sharedInstance();
    manager->setOpenedHandler(this);
    manager->setCloseHandler(this);
    manager->setLoadObserver([this](const HMOpenInfo& request) { loaded.append(request); });
  }
  ~DocMgrRecorder() override {
    HMDocMgr* manager = HMDocMgr::sharedInstance();
    manager->setOpenedHandler(nullptr);
    manager->setCloseHandler(nullptr);
    manager->setLoadObserver({});
    CloseAll();
  }

  int handleDocOpened(QVDocRef doc, QVPhotoLocation* location, bool show, HMDocEditOptions& options,
                      KTZPreviewer previewer, bool profileConverted) override {
    ++openCalls;
    if (openResult != 0) return openResult;
    return fPlain.handleDocOpened(doc, location, show, options, previewer, profileConverted);
  }
  void doClose() override {
    HMDocMgr* manager = HMDocMgr::sharedInstance();
    HMDoc* doc = manager->current();
    closed.append({doc, doc && fLastSaved == doc ? 1 : 0});
    fLastSaved = nullptr;
    if (!doc) return;
    HMDoc* next = manager->previousOpenDoc();
    manager->removeDoc(doc, next == nullptr);
    if (next) manager->setCurrent(next, true);
  }
  int doSave(HMDoc* doc, HMSaveInfo& saveInfo) override {
    (void)saveInfo;
    saved.append(doc);
    fLastSaved = doc;
    return saveResults.isEmpty() ? saveResult : saveResults.takeFirst();
  }
  bool verifyWithUser() override {
    ++questions;
    return questionAnswer;
  }

  // Takes every document out of the manager (documents on a test's stack are not freed).
  static void CloseAll() {
    HMDocMgr* manager = HMDocMgr::sharedInstance();
    manager->setCurrent(nullptr, false);
    while (manager->count() > 0) manager->removeDoc(manager->docAtIndex(0), false);
  }
  // The document, listed and current (null: none).
  static void MakeCurrent(HMDoc* doc) {
    HMDocMgr* manager = HMDocMgr::sharedInstance();
    if (doc && manager->indexForDoc(doc) < 0) manager->insertDoc(doc, -1);
    manager->setCurrent(doc, false);
  }

  int openResult = 0;
  int openCalls = 0;
  int saveResult = 0;
  QList<int> saveResults;  // taken first, in order
  bool questionAnswer = true;
  int questions = 0;
  QList<HMOpenInfo> loaded;
  QList<QPair<HMDoc*, int>> closed;
  QList<HMDoc*> saved;

 private:
  HMDocOpenedPlain fPlain;
  HMDoc* fLastSaved = nullptr;
};

}  // namespace docmgrtest
