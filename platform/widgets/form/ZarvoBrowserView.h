// The widget set's web view as this platform offers it: no page engine; the view shows the
// address it was given and a button that hands it to the desktop's browser. It runs nothing
// and loads nothing itself.
#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;

class ZarvoBrowserView : public QWidget {
  Q_OBJECT

 public:
  // View type 0 is the only one; another gives null.
  static ZarvoBrowserView* createBrowserView(int type, QWidget* parent = nullptr);
  explicit ZarvoBrowserView(QWidget* parent = nullptr);
  ~ZarvoBrowserView() override;

  // Shows the address (nothing is fetched).
  void load(const QUrl& url);
  QUrl url() const { return fUrl; }
  QPushButton* openButton() const { return fOpen; }

 private:
  QUrl fUrl;
  QLabel* fAddress;
  QPushButton* fOpen;
};
