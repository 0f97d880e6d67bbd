// The "Publish" dialog: sign-in to the gallery service, the gallery (in its folders, or a new
// one), the photo size and whether the photos' metadata and location go along; Share hands the
// request back. Without a service set up it says so and offers the set-up form.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

#include "BRPublishNode.h"
#include "QVAuthorize.h"
#include "QVExploreKey.h"
#include "QVRemoteAlbum.h"
#include "QVRemoteContainer.h"

class BRPublishParams;
class QComboBox;
class ZarvoButton;
class ZarvoCheckBox;
class ZarvoComboBox;
class ZarvoLabel;

class BRPublishDlg : public QDialog {
  Q_OBJECT

 public:
  // The longest the whole gallery tree may take to load.
  static constexpr int kTreeLoadMs = 120000;

  explicit BRPublishDlg(QWidget* parent = nullptr);
  ~BRPublishDlg() override;

  // Runs the dialog for the keys; true on Share with the request in out (one reference).
  bool run(const QList<QVExploreKey>& keys, BRPublishParams*& out);

  // The gallery of the chosen row; invalid for none, a folder, the separator or "Create Gallery...".
  QVRemoteAlbum currentAlbum() const;
  bool setAlbumSelectionByNodeID(const QString& nodeID);
  // "3 photos and 2 videos" for the keys' items (photos and versions, videos; others not counted).
  static QString countText(const QList<QVExploreKey>& keys);
  bool isSignedIn() const { return fSignedIn; }
  const BRPublishNode* tree() const { return fRoot.get(); }

  ZarvoLabel* mInfoLabel = nullptr;
  ZarvoLabel* mSetUpLabel = nullptr;
  ZarvoButton* mSetUpBtn = nullptr;
  ZarvoCheckBox* mAutoPopulateMetadata = nullptr;
  ZarvoCheckBox* mIncludeLocation = nullptr;
  ZarvoComboBox* mAlbumComboBox = nullptr;
  ZarvoButton* mGalleryLink = nullptr;
  ZarvoComboBox* mSizeComboBox = nullptr;
  ZarvoLabel* mAuthLabel = nullptr;
  ZarvoButton* mAuthBtn = nullptr;
  ZarvoButton* mCancelBtn = nullptr;
  ZarvoButton* mShareBtn = nullptr;

 private slots:
  void onOK();
  void onAuthButton();
  void onSetUp();
  void onAlbumChanged(int index);
  void onGalleryLinkButton();
  void onUpdateAlbums();

 private:
  void signin();
  void signout();
  void updateAuthControls(bool signedIn);
  void updateSetUpControls();
  void loadDataAsync();
  void createAlbumMenu();
  void createGallery();
  void traceControls();
  void traceRows(QComboBox* combo, const QString& name);

  QVAuthorize fAuth;
  bool fSignedIn = false;
  bool fSetUp = false;
  bool fAccepted = false;
  bool fFoldersLoaded = false;
  QString fAccountName;
  QList<QVRemoteContainer> fFolders;
  std::unique_ptr<BRPublishNode> fRoot;
};
