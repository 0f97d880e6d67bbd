// The base of the resize module's panes over one bundle of the photo's resize stack: binding the
// pane to its bundle (and to another of its kind) and showing it.
#pragma once

#include "QVCoreStackPane.h"

class QVCoreStackCmdBundleChange;

class GDStackPane : public QVCoreStackPane {
  Q_OBJECT

 public:
  explicit GDStackPane(QWidget* parent = nullptr) : QVCoreStackPane(parent) {}

  // Binds the pane to the parameters' bundle and shows it: 0 or the code (logged unless 1007).
  int initialize(_QVCoreStackPaneParams& params) override;
  // Rebinds a live pane to another bundle of its kind (none given: nothing) and shows it.
  int reinitialize(_QVCoreStackPaneParams& params) override;

 protected:
  // What the pane keeps of its bundle once bound (first: its first binding, not a rebinding).
  virtual void bind(QVCoreStackBundle* bound, bool first) = 0;
  // One undo step of a bundle's edit: begun with the bundle's values before it, finished with its
  // values after (already applied) under text, pushed on the pane's undo stack, the document told.
  QVCoreStackCmdBundleChange* beginChange(QVCoreStackBundle* bundle) const;
  void finishChange(QVCoreStackCmdBundleChange* command, QVCoreStackBundle* bundle, const QString& text);
};
