// The maker of the edit module's menu bar, set at start-up.
#include "IPCEditMenus.h"

namespace {

IPCEditMenus::Maker& TheMaker() {
  static IPCEditMenus::Maker maker;
  return maker;
}

}  // namespace

void IPCEditMenus::setMaker(Maker maker) { TheMaker() = std::move(maker); }

IPCEditMenus* IPCEditMenus::make(PCController* controller) {
  const Maker& maker = TheMaker();
  return maker ? maker(controller) : nullptr;
}
