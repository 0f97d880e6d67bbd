// The table of the application's own modules: for each kind the factory that makes its object.
// A module registers its factory when it is built; a kind without one is not created.
#pragma once

#include <QString>

#include <functional>

class KTZPluginInterface;

namespace HMBuiltInModules {

// In the order the manager creates them.
enum class Kind { Browse, Edit, Resize, LightBrowser, HDR, Watermark };
constexpr int kKindCount = 6;

// Answers the module object; the table never owns it (modules live for the whole run).
using Factory = std::function<KTZPluginInterface*()>;

// Sets the kind's factory; an empty one removes it. Main thread.
void setFactory(Kind kind, Factory factory);
bool hasFactory(Kind kind);
// The module object of the kind, or null when the kind has no factory.
KTZPluginInterface* create(Kind kind);
// The kind's name in log lines: "browse", "edit", "resize", "light browser", "HDR", "watermark".
QString kindName(Kind kind);

// What the browse shortcut does while the browse module is already current: the browse module
// sets it to show its grid view. Empty: nothing.
void setBrowseGridViewAction(std::function<void()> action);
void showBrowseGridView();

}  // namespace HMBuiltInModules
