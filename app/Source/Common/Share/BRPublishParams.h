// One publish request as the publish dialog hands it to the job: the photos, the gallery, the
// authorisation, the size chosen and whether the photos' metadata (and their location) go with them.
#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include "CBaseCore.h"
#include "QVAuthorize.h"
#include "QVExploreKey.h"
#include "QVRemoteAlbum.h"

class BRPublishParams : public CBaseCore {
 public:
  // The size codes of the dialog's menu: 0 not chosen, 1 full size, 2 medium (2000 pixels on the
  // long side), 3 large (4000 pixels on the long side).
  enum PhotoSize { kNotChosen = 0, kFullSize = 1, kMedium = 2, kLarge = 3 };

  BRPublishParams() = default;

  // The service fills title, caption and keywords from the photo's metadata (on by default);
  // with location its GPS position goes too (on by default).
  bool mAutoPopulateMetadata = true;
  bool mIncludeLocation = true;
  QList<QVExploreKey> mKeys;
  int mPhotoSize = kNotChosen;

  void setAuth(const QVAuthorize& auth) { fAuth = auth; }
  const QVAuthorize& auth() const { return fAuth; }
  // The gallery the photos go to, as the service gave it.
  void setAlbum(const QVRemoteAlbum& album) { fAlbum = album; }
  const QVRemoteAlbum& album() const { return fAlbum; }
  bool hasAlbum() const { return fAlbum.isValid(); }

  // The long side in pixels a size code asks for: 0 for full size (and for no choice).
  static int longSide(int photoSize);
  // A photo of original pixels as the size code sends it: fitted in proportion so that its long
  // side is the code's (the other side cut to whole pixels), never enlarged; full size as it is.
  // An empty size stays empty.
  static QSize fittedSize(const QSize& original, int photoSize);

 protected:
  ~BRPublishParams() override = default;

 private:
  QVAuthorize fAuth;
  QVRemoteAlbum fAlbum;
};
