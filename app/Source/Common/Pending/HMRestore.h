// Placeholder for the restore of a user-data backup until file operations and user data land:
// it answers "not supported" (1025) and counts its calls.
#pragma once

class QWidget;

class HMRestore {
 public:
  static int restore(QWidget* parent);
  // How often restore was called (tests).
  static int restoreCount();
  // Backs up the user data with a dialog over the parent; unsupported until the file operations land.
  static int backupGUI(QWidget* parent);
  static int backupCount();
};
