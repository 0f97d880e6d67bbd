// The "Create Gallery" box of the publish dialog: a name, the folder the gallery goes into (or
// the top level) and whether it is private; Create makes it on the service and hands it back.
#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>

#include "QVAuthorize.h"
#include "QVRemoteAlbum.h"
#include "QVRemoteContainer.h"

class ZarvoButton;
class ZarvoCheckBox;
class ZarvoComboBox;
class ZarvoLabel;
class ZarvoLineEdit;

class BRCreateAlbumDlg : public QDialog {
  Q_OBJECT

 public:
  // The item data of the top level's row.
  static constexpr const char* kTopLevel = "__TopLevel";

  explicit BRCreateAlbumDlg(QWidget* parent = nullptr);

  // Runs the box over the account's folders; on Create asks the service for the gallery. True
  // with the gallery in out; false on Cancel, and after the one warning when the service refused.
  bool run(const QVAuthorize& auth, const QList<QVRemoteContainer>& folders, QVRemoteAlbum& out);

  // The gallery the form describes: the name exactly as typed, "Private" or "Public", the
  // chosen folder as parent (none at the top level).
  QVRemoteAlbum albumFromForm() const;

  ZarvoLineEdit* mNameEdit = nullptr;
  ZarvoComboBox* mContainerComboBox = nullptr;
  ZarvoCheckBox* mPrivate = nullptr;
  ZarvoButton* mCancelBtn = nullptr;
  ZarvoButton* mCreateBtn = nullptr;

 private:
  void populateFolders(const QList<QVRemoteContainer>& folders);

  ZarvoLabel* mLabel = nullptr;
  ZarvoLabel* mLabel_2 = nullptr;
  QMap<QString, QVRemoteContainer> fFolders;
  bool fAccepted = false;
};
