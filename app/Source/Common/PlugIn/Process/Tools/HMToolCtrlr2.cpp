// The application tools' base: bar ordering, the layer's states and the held controllers.
#include "HMToolCtrlr2.h"

#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreViewLayer.h"

namespace {
// Swaps the reference kept in `member` for one on `controller`. AddRef comes first, so handing in
// the controller already held cannot drop its last reference on the way; a null on either side
// skips that half.
template <class T>
void Hold(T*& member, T* controller) {
  if (controller) controller->AddRef();
  if (member) member->Release();
  member = controller;
}
}  // namespace

// Holding null gives back both references. The casts are needed because T cannot be deduced from a
// bare nullptr.
HMToolCtrlr2::~HMToolCtrlr2() {
  Hold(fDocCtrlr, static_cast<QVCoreStackDocCtrlr*>(nullptr));
  Hold(fStackCtrlr, static_cast<QVCoreStackCtrlr*>(nullptr));
}

void HMToolCtrlr2::OrderIn() {
  if (fOptionsBar) fOptionsBar->orderIn();
}

void HMToolCtrlr2::OrderOut() {
  if (fOptionsBar) fOptionsBar->orderOut();
}

bool HMToolCtrlr2::IsEnabled() const { return layer() && layer()->enabled(); }

bool HMToolCtrlr2::IsVisible() const { return layer() && layer()->visible(); }

void HMToolCtrlr2::SetEnabled(bool enabled) {
  if (layer()) layer()->setEnabled(enabled);
}

void HMToolCtrlr2::SetVisible(bool visible) {
  if (layer()) layer()->setVisible(visible);
}

void HMToolCtrlr2::setDocCtrlr(QVCoreStackDocCtrlr* controller) { Hold(fDocCtrlr, controller); }

void HMToolCtrlr2::setStackCtrlr(QVCoreStackCtrlr* controller) { Hold(fStackCtrlr, controller); }
