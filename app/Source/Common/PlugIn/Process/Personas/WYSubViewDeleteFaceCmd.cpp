// The "Delete Face" undo step.
#include "WYSubViewDeleteFaceCmd.h"

#include <QCoreApplication>

#include "QVCoreStackBundle.h"
#include "QVCoreStackGroupPortrait.h"
#include "WYSubView.h"

// Keeps one reference each on the sub-view and the face's bundle for as long as the command lives,
// so a face that redo took out of the toolbar and the group still exists when undo hands it back.
WYSubViewDeleteFaceCmd::WYSubViewDeleteFaceCmd(WYSubView* subView, QVCoreStackBundle* bundle, QUndoCommand* parent)
    : QUndoCommand(parent) {
  setText(QCoreApplication::translate("WYSubViewDeleteFaceCmd", "Delete Face"));
  setSubView(subView);
  setPortraitBundle(bundle);
}

WYSubViewDeleteFaceCmd::~WYSubViewDeleteFaceCmd() {
  setSubView(nullptr);
  setPortraitBundle(nullptr);
}

void WYSubViewDeleteFaceCmd::setSubView(WYSubView* subView) {
  // The new reference is taken before the old one is released, so setting the same sub-view again
  // cannot drop its last reference in between.
  if (subView) subView->AddRef();
  if (fSubView) fSubView->Release();
  fSubView = subView;
}

void WYSubViewDeleteFaceCmd::setPortraitBundle(QVCoreStackBundle* bundle) {
  if (bundle) bundle->AddRef();
  if (fBundle) fBundle->Release();
  fBundle = bundle;
}

void WYSubViewDeleteFaceCmd::redo() {
  if (!fSubView || !fBundle) return;
  fSubView->removeBundleFromFacesToolbar(fBundle);
  if (QVCoreStackGroupPortrait* group = fSubView->portraitGroup()) group->removeFace(fBundle);
}

void WYSubViewDeleteFaceCmd::undo() {
  if (!fSubView || !fBundle) return;
  // Redo records no position, so undo passes -1, not the face's former index.
  fSubView->addBundleToFacesToolbar(fBundle, -1);
  if (QVCoreStackGroupPortrait* group = fSubView->portraitGroup()) group->insertFaceAtIndex(-1, fBundle);
}
