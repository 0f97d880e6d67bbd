// Catches the addresses QDesktopServices::openUrl would hand to the desktop for one URL scheme,
// while it lives, so tests see which links a widget opens without starting a browser.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace widgettest {

class DesktopUrlCatcher : public QObject {
  Q_OBJECT

 public:
  explicit DesktopUrlCatcher(const QString& scheme);
  ~DesktopUrlCatcher() override;

  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url);

 private:
  QString fScheme;
};

}  // namespace widgettest
