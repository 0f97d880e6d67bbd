// One entry of a pane column's registry: the factory of the pane class that edits a bundle kind,
// the kind's display name and flags, and how many of its panes the column holds.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QVCoreStackPane;

class QVCoreStackPaneInfo {
 public:
  using Factory = std::function<QVCoreStackPane*()>;
  QVCoreStackPaneInfo() = default;
  virtual ~QVCoreStackPaneInfo();

  // A new pane of the kind (null without a factory).
  QVCoreStackPane* newInstance() const { return factory ? factory() : nullptr; }
  bool canCreate() const { return !singleInstance || instanceCount <= 0; }

  Factory factory;
  QString displayName;
  QString classID;
  int instanceCount = 0;
  bool singleInstance = false;
  bool movable = false;
  bool hidden = false;
  bool selectable = false;
  // What the add-filter picker shows and finds: copied from the kind's bundle info.
  QString infoText;
  QString detailsText;
  QStringList keywords;
  bool excluded = false;  // the model leaves the kind out of the pickers
  bool listed = true;     // the registering persona may take it out of them
};
