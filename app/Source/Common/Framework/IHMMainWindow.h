// The main window as the modules and the controllers below it ask it: its host interfaces, the
// browse disk-cache folder, the session's counts, the preset browser and the developer's testers.
#pragma once

#include <cstdint>

class HMModuleHost;
class KTZHost;
class QVNDModelAdapter;
class QVQtPath;
class ZarvoPresetBrowser;
class ZarvoPresetBrowserController;

class IHMMainWindow {
 public:
  // The main window from the end of its construction to its destruction, else null.
  static IHMMainWindow* shared();
  // The window itself, as it is made and destroyed.
  static void setShared(IHMMainWindow* window);

  // The same window as the plug-in framework's host and as the module manager's host.
  virtual KTZHost* host() = 0;
  virtual HMModuleHost* moduleHost() = 0;
  // The browse disk-cache folder (the settings' own or the default; a missing one warned once).
  virtual void makeDiskCacheLocation(QVQtPath& path) = 0;
  // Counts photos the browse grid has shown in this session.
  virtual void addPhotosSeenInBrowse(int32_t count) = 0;
  // The preset browser's model, controller and widget (null before the window made them).
  virtual QVNDModelAdapter* presetBrowserModel() const = 0;
  virtual ZarvoPresetBrowserController* presetBrowserController() const = 0;
  virtual ZarvoPresetBrowser* presetBrowserWidget() const = 0;
  // The developer's testers of the Help menu.
  virtual void onTestPresetConverter() = 0;
  virtual void onTestUIButtons() = 0;
  virtual void onTestRawPhotos() = 0;
  virtual void onTestEffects() = 0;

 protected:
  // Never deleted through the interface.
  ~IHMMainWindow() = default;
};
