// The "Export with Preset" submenu: filled with the export presets each time it is about to
// show (the submenu itself is made by HMUtils::createExportWithPresetMenu).
#pragma once

#include <functional>
#include <string>

class QMenu;

// Replaces the submenu's entries with one per export preset, in the order loaded; choosing
// one calls callback with that preset's identifier. No presets leave the submenu empty.
void setupExportWithPresetMenu(QMenu* menu, const std::function<void(const std::string&)>& callback);
