// The module manager's record of one module: its interface object (built in, or loaded from a
// module bundle), its description, the buttons that switch to it or its personalities, its run
// information, exit mode and configuration. Reference counted.
#pragma once

#include <CoreFoundation/CFBundle.h>

#include <QList>
#include <QString>

#include "CBaseCore.h"
#include "KTZPluginInfo.h"
#include "KTZRunInfo.h"
#include "KTZTypes.h"

class HMPluginConfig;
class KTZPluginInterface;
class QFileInfo;
class ZarvoModuleButton;

class HMPlugin : public CBaseCore {
 public:
  // The interface version this host speaks with module bundles.
  static constexpr int kHostAPIVersion = 321;

  HMPlugin();

  // Stores the interface and lets it fill the description (its result is not checked).
  void setInstance(KTZPluginInterface* instance);
  KTZPluginInterface* instance() const { return fInstance; }

  KTZPluginInfo& info() { return fInfo; }
  const KTZPluginInfo& info() const { return fInfo; }
  // Personality buttons first, then the module button.
  QList<ZarvoModuleButton*> buttons() const { return fButtons; }
  bool hasPersonalities() const { return !fInfo.personalities.isEmpty(); }

  KTZRunInfo& runInfo() { return fRunInfo; }
  KTZExitMode exitMode() const { return fExitMode; }
  void setExitMode(KTZExitMode mode) { fExitMode = mode; }
  HMPluginConfig* config() const { return fConfig; }
  QString bundlePath() const { return fBundlePath; }
  int apiVersion() const { return fAPIVersion; }

  // Shows the module selector while the module is active.
  void initPluginConfig();
  void loadButton();
  void loadPersonalityButtons();
  // initPluginConfig, the personality buttons when there are personalities, the module button.
  int loadInternal();
  // Loads a module bundle: a bundle folder, or on this platform the shared library itself.
  // Only absolute paths are taken, and the core loader refuses code that others may change.
  // 0, or a code with the user's message in message.
  int load(const QFileInfo& file, QString& message);

  bool isLayers() const;
  bool isBrowse() const;
  bool isBrowseLite() const;
  bool isBrowseOrBrowseLite() const { return isBrowse() || isBrowseLite(); }
  bool isResize() const;
  bool isProcess() const;
  bool isEffects() const;
  bool isHDR() const;
  bool isPortrait() const;

  // Case-sensitive comparison of the two product keys: negative, 0 or positive.
  static int compareByName(HMPlugin* a, HMPlugin* b, void* context);

 protected:
  // Unregisters every button from the shortcut manager and releases the configuration; the
  // buttons, the module object and a loaded bundle stay.
  ~HMPlugin() override;

 private:
  int loadBundleCode(const QString& path, bool isBundleFolder, void** create, void** version, QString& message);

  CFBundleRef fBundle = nullptr;
  void* fLibrary = nullptr;
  KTZPluginInterface* fInstance = nullptr;
  KTZPluginInfo fInfo;
  QList<ZarvoModuleButton*> fButtons;
  QString fBundlePath;
  int fAPIVersion = 0;
  KTZExitMode fExitMode = kKTZExitModeNone;
  KTZRunInfo fRunInfo;
  HMPluginConfig* fConfig;
};
