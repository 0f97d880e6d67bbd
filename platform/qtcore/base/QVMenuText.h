// The shared menu texts of the framework: each a translated text that initializeStrings
// fills in for the current language. The menus that use them add their entries here.
#pragma once

#include <QString>

class IQVHostConfig;

class QVMenuText {
 public:
  // Translates every entry of the table (context "QVMenuText") into its constant. Called by
  // the launch after the translators are installed, and again when the language changes.
  // The table holds no entries yet, so this sets nothing.
  static void initializeStrings(const IQVHostConfig* hostConfig);
};
