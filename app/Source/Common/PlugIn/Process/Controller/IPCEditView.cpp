// The maker of the edit module's view, set at start-up.
#include "IPCEditView.h"

namespace {

IPCEditView::Maker& ViewMaker() {
  static IPCEditView::Maker maker;
  return maker;
}

}  // namespace

void IPCEditView::setMaker(Maker maker) { ViewMaker() = std::move(maker); }

IPCEditView* IPCEditView::make(const QString& personalityID) {
  const Maker& maker = ViewMaker();
  return maker ? maker(personalityID) : nullptr;
}
