// The Extras Manager: one tab per kind of extra listing the user's extras folder of that kind,
// with an Import button that copies chosen files into it.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "KTZAssetMgr.h"

class QListWidget;
class QTabWidget;

class HMAssetMgrDlg : public QDialog {
  Q_OBJECT

 public:
  HMAssetMgrDlg(QWidget* parent = nullptr, KTZAssetMgr::KTZAssetMgrUIHint hint = 0);

  // Runs the dialog modally over parent on the hinted tab; true when files were imported.
  static bool runModal(QWidget* parent, KTZAssetMgr::KTZAssetMgrUIHint hint);
  // The kind whose tab the hint names (textures for hints that name no kind of this dialog).
  static KTZAssetMgr::Kind kindForHint(KTZAssetMgr::KTZAssetMgrUIHint hint);
  // Copies each regular file of sources into folder (made 0700 when missing) under its own name made
  // legal, numbered " 2", " 3"... rather than replacing a file there; each copy is 0600. Links and
  // anything not a regular file are skipped. Returns the names written, in order.
  static QStringList importFiles(const QString& folder, const QStringList& sources);
  // The name a file is stored under: path separators, control characters and a leading dot
  // replaced by "_"; empty stays empty.
  static QString legalName(const QString& name);

  // The folder of the current tab's kind in the user's extras.
  QString currentFolder() const;
  // Imports sources into the current tab's folder and lists it again; the count written.
  int importIntoCurrent(const QStringList& sources);
  bool imported() const { return fImported; }

 private:
  void onImport();
  void refresh(int tab);

  QTabWidget* fTabs = nullptr;
  QList<QListWidget*> fLists;
  bool fImported = false;
};
