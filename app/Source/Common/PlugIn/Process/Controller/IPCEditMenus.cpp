// The maker of the edit module's menu bar, set at start-up.
#include "IPCEditMenus.h"

namespace {

IPCEditMenus::Maker& MenusMaker() {
  static IPCEditMenus::Maker maker;
  return maker;
}

}  // namespace

void IPCEditMenus::setMaker(Maker maker) { MenusMaker() = std::move(maker); }

IPCEditMenus* IPCEditMenus::make(PCController* controller) {
  const Maker& maker = MenusMaker();
  return maker ? maker(controller) : nullptr;
}
