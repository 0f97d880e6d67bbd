// The window that shows one item's debug page: "Save" writes it as plain text, "Copy to
// Clipboard" copies it; nothing in the page is loaded and only "guid=" links of GUIDs the
// catalogue resolves open another item's window.
#pragma once

#include <QTextBrowser>
#include <QWidget>

#include <functional>

#include "QVExploreKey.h"

class QPushButton;

// A page viewer that loads nothing but the application's own resources and follows no link itself.
class BRDebugPageBrowser : public QTextBrowser {
 public:
  explicit BRDebugPageBrowser(QWidget* parent = nullptr);
  QVariant loadResource(int type, const QUrl& name) override;
  // Resources asked for and refused, for tests.
  int refusedResources = 0;
};

class BRDebugInfoWindow : public QWidget {
 public:
  // open: called with the key of a "guid=" link's item.
  BRDebugInfoWindow(const QString& name, const QString& page, std::function<void(const QVExploreKey&)> open);
  // The key of a "guid=<GUID>" link the catalogue resolves; empty for any other link.
  static QVExploreKey linkTarget(const QUrl& link);
  // Handles a clicked link as the page does.
  void followLink(const QUrl& link);
  QString plainText() const;
  // Writes the plain text to path as UTF-8; false when it cannot be written.
  bool saveTo(const QString& path) const;
  BRDebugPageBrowser* browser() const { return fBrowser; }
  QPushButton* saveButton() const { return fSave; }
  QPushButton* copyButton() const { return fCopy; }
  // Tests: the file name the save dialog would answer (null: the dialog).
  static inline std::function<QString(const QString& proposed)> sSaveAskHook;

 private:
  void save();
  QString fName;
  BRDebugPageBrowser* fBrowser;
  QPushButton* fSave;
  QPushButton* fCopy;
  std::function<void(const QVExploreKey&)> fOpen;
};
