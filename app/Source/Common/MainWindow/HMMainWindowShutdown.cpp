// What the ordered shutdown stops of the main window: its task manager and progress parent, and
// the listeners it holds.
#include "HMMainWindow.h"
#include "HMExploreSvcListener.h"
#include "HMNDSvcListener.h"
#include "HMPerCameraDefaultsListener.h"
#include "HMRestore.h"
#include "HMShutdownCmd.h"

#include <QCoreApplication>

void HMMainWindow::provideRestoreStopper() {
  // A restore swaps the library only once the services stopped as at a quit; the program quits after.
  HMRestore::setServiceStopper(
      [this] {
        provideShutdownSources();
        HMShutdownCmd::shutdown();
      },
      [] { QCoreApplication::quit(); });
}

void HMMainWindow::provideShutdownSources() {
  HMShutdownCmd::setSourceProvider([this] {
    HMShutdownCmd::Sources sources = HMShutdownCmd::defaultSources();
    sources.window = this;
    sources.taskMgr = taskMgr();
    sources.commonPresetMgr = commonPresetMgr();
    // The two sidecar listeners stop taking changes and end their threads after the pass under way.
    if (mExploreListener)
      sources.exploreListenerShutdown = [listener = mExploreListener] {
        HMPerCameraDefaultsListener::stop();
        listener->shutdown();
      };
    if (mNDListener) sources.ndListenerShutdown = [listener = mNDListener] { listener->shutdown(); };
    return sources;
  });
}
