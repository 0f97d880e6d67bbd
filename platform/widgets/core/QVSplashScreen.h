// The splash screen shown while the application launches: a picture drawn here from the
// product's display name, so no image file has to ship with the program.
#pragma once

#include <CoreFoundation/CFString.h>

#include <QSplashScreen>

class QScreen;

class QVSplashScreen : public QSplashScreen {
 public:
  // The picture names the product with productKey (its key when the product is unknown).
  explicit QVSplashScreen(CFStringRef productKey, QScreen* screen = nullptr);
  ~QVSplashScreen() override;

  // The picture of the splash for a product name, at the given device pixel ratio.
  static QPixmap makePixmap(const QString& productName, qreal devicePixelRatio);
};
