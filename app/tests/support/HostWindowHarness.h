// The real main window as the modules' host, for the host tests and the views tool: an edition
// made current, a fresh module manager, the window with its soft-proof state, and the host test
// modules started with the window as their host.
#pragma once

#include <QString>

#include <memory>

#include "HostTestModule.h"

class HMMainWindow;
class HMPluginMgr;
namespace Ui {
class HMMainWindow;
}

namespace moduletest {

class HostWindowHarness {
 public:
  // The edition by its number (1 the full edition).
  explicit HostWindowHarness(int edition = 1);
  ~HostWindowHarness();
  HostWindowHarness(const HostWindowHarness&) = delete;
  HostWindowHarness& operator=(const HostWindowHarness&) = delete;

  // Whether every step of the set-up succeeded.
  bool started() const { return fStarted; }
  // Makes the module with that id current; whether it is current afterwards.
  bool activate(const QString& id);

  HMMainWindow* window() const { return fWindow.get(); }
  Ui::HMMainWindow* ui() const;
  HMPluginMgr* manager() const { return fManager; }
  HostTestModules& modules() { return fModules; }

 private:
  HostTestModules fModules;
  std::unique_ptr<HMMainWindow> fWindow;
  HMPluginMgr* fManager = nullptr;
  bool fStarted = false;
};

// The view state after setViewByIndex, tab-separated: the current pages of the right panel,
// preview, size slider ("-" while hidden), middle footer and tool well stacks, the visible
// view-mode buttons ("," joined, "-" none), the checked one and the filmstrip's flag (0/1),
// after the index and the flag (0/1) it was asked with.
QString HostViewLine(HMMainWindow& window, int index, bool allowed);
// The tool's header of those lines.
QString HostViewHeader();

}  // namespace moduletest
