// The sharing services of this system, both of the operating system's kind and neither sending
// anything off the machine: "Copy to Folder..." (the files copied into a folder the user chooses,
// under names of their own) and "Open With Default Application" (each file opened by the
// desktop's application for its type).
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class HMShareServices {
 public:
  // Registers both with the share manager (once; again does nothing).
  static void install();
  static QString copyToFolderName();
  static QString openWithDefaultName();

  // Tests: the folder chooser's answer (empty: cancelled) and the desktop's opener (true:
  // opened); empty gives the real ones.
  static void setFolderChooserForTesting(std::function<QString()> chooser);
  static void setOpenerForTesting(std::function<bool(const QUrl&)> opener);
};
