// The local drives' pane ("Folders"): the home folder and the volumes, its state under
// "FoldersPaneState", its expanded key "BrowseSourcesPaneExpanded"; a folder is never dropped
// into itself or below itself.
#pragma once

#include "BRLocalDrivesTreeViewModel.h"
#include "BRSourcesContextMenu.h"
#include "BRSourcesPaneCtrlr.h"

class BRFoldersPaneCtrlr : public BRSourcesPaneCtrlr {
  Q_OBJECT

 public:
  BRFoldersPaneCtrlr() : BRSourcesPaneCtrlr(QStringLiteral("BRFoldersPaneCtrlr")) {}
  // Whether the dragged folders may go into target: not onto one of them, nor below one.
  static bool canDropOnto(const QString& target, const QStringList& dragged);

 protected:
  BRSourcesTreeViewModel* createViewModel(BRSourcesSharedModel* shared) override {
    return new BRLocalDrivesTreeViewModel(shared);
  }
  QString title() const override { return tr("Folders"); }
  QString traceName() const override { return QStringLiteral("folders"); }
  void saveExpanded(bool open) override;
  void showContextMenu(const QPoint& at, const QModelIndex& index) override {
    BRSourcesContextMenu::exec(this, index, false, at);
  }
  void onDrop(const QString& targetGuid, const QStringList& paths, bool copy) override;
};
