// The modal "Add Layers" chooser of the edit module: a small grid browser over the extras and any
// folder, a column slider, "Add as Layer" and "Cancel"; accepted, the selected photos come back
// as photo locations.
#pragma once

#include <QDialog>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QStringList>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class HMBrowseChooserController;
class QLabel;
class QPushButton;
class QVPhotoLocation;
class ZarvoGraphicsView;
class ZarvoSmallBigSliderWidget;

class HMBrowseChooser : public QDialog {
  Q_OBJECT

 public:
  // Sized over parent (0.75 of its size), titled; the columns as last chosen.
  HMBrowseChooser(const QString& title, QWidget* parent);
  // Keeps where the chooser was (the next one opens there) and its column count.
  ~HMBrowseChooser() override;

  // Opens at the last chooser's place, else at start, and waits for the user: true with one new
  // location per selected photo in outLocations (the caller releases them), false when cancelled
  // (the list untouched).
  bool runDialog(const QVExploreKey& start, QList<QVPhotoLocation*>& outLocations);
  // The edit module's "Add Layers": a chooser over parent opened at the catalogue's key of folder
  // (when the catalogue runs); the paths of the photos chosen, none when cancelled.
  static QStringList chooseLayerFiles(QWidget* parent, const QVQtPath& folder);
  // Opens a key on the "Folders" side, or the extras.
  void openKey(const QVExploreKey& key);
  void openExtras();

  HMBrowseChooserController* controller() const { return fController; }
  ZarvoSmallBigSliderWidget* columnSlider() const { return fSlider; }
  QPushButton* extrasToggle() const { return fExtras; }
  QPushButton* foldersToggle() const { return fFolders; }
  QPushButton* addButton() const { return fAdd; }
  QPushButton* cancelButton() const { return fCancel; }
  // The key the next chooser opens at (empty before the first closed); tests reset it.
  static QVExploreKey& lastLocation();
  // The key of the top of the extras (empty before the first chooser).
  static QVExploreKey& topLevelExtras();

 public slots:
  void onAddLayer();
  void onCancel();
  void onBrowse();
  void onExtrasClicked();
  void onFoldersClicked();
  void onZoomSliderValueChanged(int columns);

 protected:
  // The window's close button and Escape cancel.
  void reject() override { onCancel(); }
  void closeEvent(QCloseEvent* event) override;

 private:
  void initExtras();
  void setDialogSize();
  void updateButtonStates(const QVExploreKey& key);
  void showCrumbs();

  HMBrowseChooserController* fController = nullptr;
  ZarvoGraphicsView* fGridView = nullptr;
  ZarvoSmallBigSliderWidget* fSlider = nullptr;
  QPushButton* fExtras = nullptr;
  QPushButton* fFolders = nullptr;
  QPushButton* fBrowse = nullptr;
  QPushButton* fAdd = nullptr;
  QPushButton* fCancel = nullptr;
  QLabel* fCrumbs = nullptr;
  QEventLoop fLoop;
  bool fCancelled = false;
  bool fRunning = false;
  bool fAnswered = false;
  QVExploreKey fStartKey;
  QVExploreKey fFolderKey;
};
