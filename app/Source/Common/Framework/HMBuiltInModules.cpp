// The factories of the application's own modules, empty until each module is built.
#include "HMBuiltInModules.h"

#include <array>

namespace {
std::array<HMBuiltInModules::Factory, HMBuiltInModules::kKindCount>& BuiltInFactories() {
  static std::array<HMBuiltInModules::Factory, HMBuiltInModules::kKindCount> factories;
  return factories;
}
std::function<void()>& BrowseGridViewAction() {
  static std::function<void()> action;
  return action;
}
}  // namespace

void HMBuiltInModules::setBrowseGridViewAction(std::function<void()> action) {
  BrowseGridViewAction() = std::move(action);
}

void HMBuiltInModules::showBrowseGridView() {
  if (BrowseGridViewAction()) BrowseGridViewAction()();
}

void HMBuiltInModules::setFactory(Kind kind, Factory factory) {
  BuiltInFactories()[static_cast<size_t>(kind)] = std::move(factory);
}

bool HMBuiltInModules::hasFactory(Kind kind) {
  return static_cast<bool>(BuiltInFactories()[static_cast<size_t>(kind)]);
}

KTZPluginInterface* HMBuiltInModules::create(Kind kind) {
  const Factory& factory = BuiltInFactories()[static_cast<size_t>(kind)];
  return factory ? factory() : nullptr;
}

QString HMBuiltInModules::kindName(Kind kind) {
  switch (kind) {
    case Kind::Browse:
      return QStringLiteral("browse");
    case Kind::Edit:
      return QStringLiteral("edit");
    case Kind::Resize:
      return QStringLiteral("resize");
    case Kind::LightBrowser:
      return QStringLiteral("light browser");
    case Kind::HDR:
      return QStringLiteral("HDR");
    case Kind::Watermark:
      return QStringLiteral("watermark");
  }
  return QString();
}
