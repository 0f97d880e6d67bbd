// The middle area's notice while a photo is open and no module of this build can show or edit it:
// the area says so instead of staying blank. It covers the area's pages and follows their size.
#pragma once

#include <QLabel>

class HMEditingUnavailableNotice : public QLabel {
  Q_OBJECT

 public:
  // Placed over view (hidden until shown), with the theme's text colour.
  explicit HMEditingUnavailableNotice(QWidget* view);
  // Shown with the name of the open photo, or hidden (an empty name).
  void showFor(const QString& photoName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
