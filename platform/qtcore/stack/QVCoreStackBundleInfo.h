// What the filter panes read of a bundle kind in a group: its display name, its pane's id in the
// column, its style category and the flags of its pane (single instance, hidden, names, placeholder).
#pragma once

#include <QString>
#include <QStringList>

struct QVCoreStackBundleInfo {
  bool valid = false;  // false: the model does not know the kind in that group
  QString classID;
  QString displayName;
  int paneID = -1;  // -1: the kind has no pane
  QString styleCategoryID;
  QString styleCategoryName;
  bool singleInstance = false;
  bool hidden = false;
  bool namesEditable = false;
  bool placeholder = false;
  QString infoText;     // the filter pickers' short description
  QString detailsText;  // and the longer one
  QStringList keywords;
  bool excluded = false;  // left out of the filter pickers
};
