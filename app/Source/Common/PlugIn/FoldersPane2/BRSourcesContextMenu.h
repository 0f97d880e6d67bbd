// The context menu of a folder row in the catalogued-folders and local-drives panes: which entries
// a folder gets and whether each is enabled (a table over the folder's facts), and their actions.
#pragma once

#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QString>

#include "QVExploreFolder.h"

class QMenu;
class QWidget;
class BRSourcesPaneCtrlr;

class BRSourcesContextMenu {
 public:
  enum class Id {
    kSeparator,
    kColor,
    kCopy,
    kPaste,
    kRename,
    kDelete,
    kAddSubfolder,
    kMakeCataloged,
    kRemoveCataloged,
    kPreviewSize,
    kPublish,
    kUnpublish,
    kSyncOptions,
    kExport,
    kExportWithPreset,
    kShowInFileManager,
    kShowSubfolders,
  };

  // What the entries depend on, gathered once when the menu opens.
  struct Facts {
    bool catalogPane = true;  // false: the local-drives pane
    bool record = false;      // the folder's catalogue record could be read
    bool extras = false;      // the folder lies in the product's extras area
    bool online = false;      // its volume is mounted
    bool writable = false;    // online and writable
    bool volumeRoot = false;  // local-drives pane only
    bool canDelete = false;
    bool hasPaste = false;
    int catalogNumber = 0;     // positive: the folder is or lies in a catalogued folder
    bool catalogRoot = false;  // the folder is itself a catalogued folder
    bool syncShown = false;    // the sync service runs and can publish
    int syncState = 0;         // 4: published
    bool syncRoot = false;     // the root of a published tree
    int syncPolicy = 0;        // 1 sync previews, 2 original files
    bool exportShown = false;
    bool presetsShown = false;
    bool showSubfolders = false;
    EQVExploreCatalogPreviewPolicy previewPolicy = kQVExploreCatalogPreviewPolicyStandard;
  };

  struct Entry {
    Id id;
    QString text;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    bool operator==(const Entry&) const = default;
  };

  // The entries top to bottom; empty in the local-drives pane when the record could not be read.
  static QList<Entry> entries(const Facts& facts);
  // The facts of the row at index of the pane's tree.
  static Facts gather(BRSourcesPaneCtrlr* pane, const QModelIndex& index, bool catalogPane);
  // The menu of the row, its actions wired to the pane (parent owns it); null when there is none.
  static QMenu* build(BRSourcesPaneCtrlr* pane, const QModelIndex& index, bool catalogPane, QWidget* parent);
  // Builds the menu and runs it at the global point until it closes.
  static void exec(BRSourcesPaneCtrlr* pane, const QModelIndex& index, bool catalogPane, const QPoint& at);

  // The preview-size entries ("Minimal", "Medium", "Standard Sized": policies 1 to 3).
  static QString previewSizeText(EQVExploreCatalogPreviewPolicy policy);
};
