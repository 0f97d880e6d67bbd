// The module the host tests drive the real window with: a browse variant and a variant that
// works on documents (non-destructive), each writing every call of the module interface to the
// shared journal, and answering the menu states the test sets. Never linked into the program.
#pragma once

#include <QMap>

#include <functional>

#include "HMBuiltInModules.h"
#include "PlaceholderModule.h"

namespace moduletest {

class HostTestModule : public PlaceholderModule {
 public:
  enum class Variant { Browse, Document };
  explicit HostTestModule(Variant variant);

  void didChangePreviewMode() override;
  void didChangeMaskPreviewMode() override;
  void didChangeSoftProofMode() override;
  void resetPhotoSettings() override;
  void resetAll() override;
  void syncPhotoSettings() override;
  void syncAllPhotoSettings() override;
  void pastePhotoSettingsFromPrevious() override;
  void menuItemEnabledState(KTZMenuItemStateMap& items) override;
  int startup(KTZHost* host, KTZSettings* settings) override;

  // The enabled state menuItemEnabledState reports per menu item id; others stay as given.
  QMap<int, bool> menuStates;
  // Runs inside startup, after the placeholder's own start-up, with the host it was given.
  std::function<void(KTZHost*)> atStartup;
};

// The two variants registered as the browse and edit kinds of the built-in table, and a resize
// placeholder (whose buttons the modal states switch), for as long as the set lives.
class HostTestModules {
 public:
  HostTestModules();
  ~HostTestModules();
  HostTestModules(const HostTestModules&) = delete;
  HostTestModules& operator=(const HostTestModules&) = delete;

  HostTestModule browse{HostTestModule::Variant::Browse};
  HostTestModule document{HostTestModule::Variant::Document};
  PlaceholderModule resize;
};

}  // namespace moduletest
