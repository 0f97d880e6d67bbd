// What the ordered shutdown stops of the main window: its task manager and progress parent, and
// the listeners it holds.
#include "HMMainWindow.h"
#include "HMPerCameraDefaultsListener.h"
#include "HMShutdownCmd.h"

void HMMainWindow::provideShutdownSources() {
  HMShutdownCmd::setSourceProvider([this] {
    HMShutdownCmd::Sources sources = HMShutdownCmd::defaultSources();
    sources.window = this;
    sources.taskMgr = taskMgr();
    sources.commonPresetMgr = commonPresetMgr();
    // The listeners do no work yet: holding one is what the sequence logs around.
    if (mExploreListener) sources.exploreListenerShutdown = [] { HMPerCameraDefaultsListener::stop(); };
    if (mNDListener) sources.ndListenerShutdown = [] {};
    return sources;
  });
}
