// The centred text a browse view puts over its viewer when it has no photo to show, and the
// choice of that text from what the browse view holds.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

class BRViewMessage {
  Q_DECLARE_TR_FUNCTIONS(BRViewMessage)

 public:
  BRViewMessage();
  ~BRViewMessage();
  BRViewMessage(const BRViewMessage&) = delete;
  BRViewMessage& operator=(const BRViewMessage&) = delete;

  // "No Photo Selected" when the view holds photos, else "No Results Found" under a search or
  // filter, else "No Photos Found".
  static QString emptyText(int viewPhotos, bool searchOrFilterActive);

  // Shows the text centred over the view (the label joins the view's own layout, or one made for
  // it on the first call).
  void show(QWidget* view, const QString& text);
  void hide();
  // The text shown; empty while hidden.
  QString text() const;

 private:
  QPointer<QLabel> fLabel;
};
