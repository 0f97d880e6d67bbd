// The Rename pane of the import dialog: a switch, and the naming template every imported file's
// new name is made from, edited in the rename widget with the example it gives for the first
// photo that will be imported and the number of photos; an empty template refuses the import.
#pragma once

#include <QString>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"
#include "ZarvoPaneControlsWidget.h"

class BRImportParams;
class HMRenameWidget;
class IAddPhotosPrefs;
class QVExploreBaseItem;
class ZarvoResetToolButton;

class BRImportRenamePane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  // The template a new pane and a reset show.
  static const QString& defaultTemplate();

  explicit BRImportRenamePane(QWidget* parent = nullptr);
  ~BRImportRenamePane() override;

  // The header's own part, the reset button (the pane's frame takes it).
  QWidget* createHeader();

  // Puts the template, first number, extension case and the switch into the record's rename
  // rules. collectOnly: the values only (presets, change notices); else an empty template with
  // the switch on is refused, saying why (false).
  bool getParams(BRImportParams* params, bool collectOnly);
  // Shows the record's rename rules (an empty template: the default one) and its switch.
  void setParams(BRImportParams* params);
  // Section "rename": "PaneEnabled" (absent: the contents disabled), "PaneExpanded" (absent:
  // collapsed).
  void setUIPrefs(IAddPhotosPrefs* prefs);
  void getUIPrefs(IAddPhotosPrefs* prefs) const;
  // The number of photos the example counts.
  void setTotalItems(int count);
  // The photo the example names: the catalogue's record of key when it has one, else one made
  // of the file at path (a video for a video's name); an empty path and key: a photo taken now.
  void setSelected(const QVQtPath& path, const QVExploreKey& key);
  void updateExample();
  QString exampleText() const;
  HMRenameWidget* renameWidget() const { return fRename; }

 public slots:
  // The default template, the example, the change signal.
  void onReset();

 signals:
  void paramsChanged();

 private:
  void onOnOff(bool on);

  HMRenameWidget* fRename = nullptr;
  ZarvoResetToolButton* fReset = nullptr;
  int fTotalItems = 0;
  // The photo the example is made for (one reference).
  QVRef<QVExploreBaseItem> fDemo;
  QString fExtension = QStringLiteral("jpg");
  QVQtPath fFolder;
  QVQtPath fDemoPath;
};
