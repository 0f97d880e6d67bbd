// The six built-in kinds as test modules with the real module ids, product keys and button
// names, registered in the built-in table for as long as the set lives.
#pragma once

#include <memory>

#include "HMBuiltInModules.h"
#include "PlaceholderModule.h"

namespace moduletest {

// The descriptions, chosen so that each kind reaches the branches its Part gives it:
// browse: a browser with a module button and a shortcut;
// edit: non-destructive, edits photos, confirms a cancel, five personalities (develop, effects,
//   portrait, local adjustments, sky; orders 1-5) and no module button of its own;
// resize: edits photos, accepts files, one personality without button text, a module button;
// light browser: a browser in its own environment; HDR: loads its own photos and wants
// shutdown; watermark: no button.
KTZPluginInfo BrowseDescription();
KTZPluginInfo EditDescription();
KTZPluginInfo ResizeDescription();
KTZPluginInfo LightBrowserDescription();
KTZPluginInfo HDRDescription();
KTZPluginInfo WatermarkDescription();

class PlaceholderModuleSet {
 public:
  // Makes the six modules and registers their factories (and the browse grid-view action,
  // journalled as "showGridView").
  PlaceholderModuleSet();
  // Removes the factories again.
  ~PlaceholderModuleSet();
  PlaceholderModuleSet(const PlaceholderModuleSet&) = delete;
  PlaceholderModuleSet& operator=(const PlaceholderModuleSet&) = delete;

  PlaceholderModule& module(HMBuiltInModules::Kind kind) { return *fModules[int(kind)]; }
  PlaceholderModule& browse() { return module(HMBuiltInModules::Kind::Browse); }
  PlaceholderModule& edit() { return module(HMBuiltInModules::Kind::Edit); }
  PlaceholderModule& resize() { return module(HMBuiltInModules::Kind::Resize); }
  PlaceholderModule& lightBrowser() { return module(HMBuiltInModules::Kind::LightBrowser); }
  PlaceholderModule& hdr() { return module(HMBuiltInModules::Kind::HDR); }
  PlaceholderModule& watermark() { return module(HMBuiltInModules::Kind::Watermark); }

 private:
  std::unique_ptr<PlaceholderModule> fModules[HMBuiltInModules::kKindCount];
};

}  // namespace moduletest
