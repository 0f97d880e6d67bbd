// The learning hub's window: the page's view with a "Show at Launch" box under it; its frame
// and window state are kept in the settings at every close and taken back at every show.
#pragma once

#include <QDialog>
#include <QUrl>

class HMLearningHub;
class Ui_HMLearningHubDialog;
class ZarvoBrowserView;

class HMLearningHubDialog : public QDialog {
  Q_OBJECT

 public:
  HMLearningHubDialog(HMLearningHub* hub, QWidget* parent = nullptr);
  ~HMLearningHubDialog() override;

  // Requests the page and shows the window: true when it was shown.
  bool run(const QUrl& url);
  void navigate(const QString& address);
  ZarvoBrowserView* browserView() const { return mBrowserView; }
  Ui_HMLearningHubDialog* ui() const { return mUi; }

 public slots:
  void onShowAtLaunchStateCheckboxStateChanged(bool checked);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void restoreWindowState();
  void saveWindowState();

  Ui_HMLearningHubDialog* mUi;
  HMLearningHub* mHub;
  ZarvoBrowserView* mBrowserView = nullptr;
};
