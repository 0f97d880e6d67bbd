// The style row every effect pane opens with: a button per style of the effect, named by the
// style (the pane base binds it by that text), then the More button with the styles menu.
#pragma once

#include <cstddef>

class QWidget;
class ZarvoToolButtonGroup;

namespace QVCoreStackPaneStyleRow {

// One style button: its object name, the style's name (its text, untranslated) and its tool tip
// (translated in the pane's context).
struct Button {
  const char* name;
  const char* text;
  const char* tip;
};

// Builds the row "styleGroupWidget" of the buttons and More, traced for the program tests
// ("pane: style button TEXT"), and puts it first in the pane's box layout; answers the row.
ZarvoToolButtonGroup* add(QWidget* pane, const Button* buttons, size_t count, const char* context);

}  // namespace QVCoreStackPaneStyleRow
