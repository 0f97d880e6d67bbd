// The resize module's preset browser beside its view: the resize presets of the preset service
// listed by name, a click applying one (one undo step), its context menu offering apply, update,
// rename, delete, export and import, and a button saving the photo's settings as a new preset.
#pragma once

#include <QWidget>

class GDPlugin;
class GDPresetBrowserContextMenuContext;
class QToolButton;
class QVNDModelAdapter;
class ZarvoPresetBrowser;
class ZarvoPresetBrowserController;

class GDPresetPanel : public QWidget {
  Q_OBJECT

 public:
  // The commands are the module's Settings menu's (plugin borrowed).
  GDPresetPanel(GDPlugin* plugin, QWidget* parent);
  ~GDPresetPanel() override;

  ZarvoPresetBrowser* browser() const { return fBrowser; }
  QToolButton* saveButton() const { return fSave; }
  // The presets read again: how many are listed.
  int reload();
  // "resize: preset row NAME X Y W H" for each row shown (test tooling, with the trace on).
  void traceRows() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  GDPlugin* fPlugin;
  ZarvoPresetBrowser* fBrowser = nullptr;
  QVNDModelAdapter* fModel = nullptr;
  ZarvoPresetBrowserController* fGrid = nullptr;
  GDPresetBrowserContextMenuContext* fContext = nullptr;  // one reference
  QToolButton* fSave = nullptr;
};
