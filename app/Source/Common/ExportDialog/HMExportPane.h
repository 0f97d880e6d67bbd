// The base of the export dialog's option panes: a collapsible controls panel that shows one part
// of the current preset (fillParams), writes it back (getParams) and reports each edit.
#pragma once

#include <QPointer>

#include "ZarvoPaneControlsWidget.h"
#include "ZarvoResetToolButton.h"

class HMExportDlg2;
class HMExportParams2;
class QLabel;
class QVBoxLayout;

class HMExportPane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  // The parent is not used: the dialog's pane column takes the pane.
  HMExportPane(QWidget* parent, HMExportDlg2* dialog);
  ~HMExportPane() override;

  // Shows the preset without reporting a change.
  virtual void fillParams(HMExportParams2* params) = 0;
  // Writes the pane's values into the preset, marking it changed only where a value differs.
  virtual void getParams(HMExportParams2* params) = 0;
  // Whether the export may start with these settings (a pane may say why first). A pane that
  // does not answer blocks the export.
  virtual bool canExport();
  void activate() override {}
  // The header's extra part: the reset button.
  virtual QWidget* createHeader();
  virtual void addedToParent() {}

  // Allows or forbids the pane's on/off switch as a whole (signals of the pane blocked).
  void setCanEnable(bool enable);
  // Whether the pane's controls can be edited.
  virtual void setPaneEnabled(bool enabled);
  // A folder in a label: Desktop and Pictures by their display names, elided in the middle,
  // a blank for none; plain text.
  static void setLabelElidedText(QLabel* label, const QString& text);

  ZarvoResetToolButton* resetButton() const { return fReset; }
  // The widget that holds the pane's controls.
  QWidget* body() const { return fBody; }
  HMExportDlg2* dialog() const { return fDialog; }

 signals:
  void paramsChanged();

 protected slots:
  virtual void onOffChangedSlot(bool on);

 protected:
  // The controls' layout inside the body.
  QVBoxLayout* bodyLayout() const { return fBodyLayout; }

 private:
  HMExportDlg2* fDialog;
  // Owned by the header once createHeader ran, else by the pane.
  QPointer<ZarvoResetToolButton> fReset;
  QWidget* fBody;
  QVBoxLayout* fBodyLayout;
};
