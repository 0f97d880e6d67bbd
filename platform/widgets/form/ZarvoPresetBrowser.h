// The widget set's preset browser of the left panel. An empty skeleton for now: the panel that
// will list preset categories and presets, made with its option flags.
#pragma once

#include <QWidget>

class ZarvoPresetBrowser : public QWidget {
  Q_OBJECT

 public:
  ZarvoPresetBrowser(QWidget* parent, int flags);
  ~ZarvoPresetBrowser() override;

  int flags() const { return fFlags; }

 private:
  int fFlags = 0;
};
