// The start page's form: the stack of the six edition pages between two stretching spacers and
// the bottom area of the recent photos, every widget under its object name.
#pragma once

#include <QCoreApplication>
#include <QString>

class QStackedWidget;
class QWidget;
class ZarvoGraphicsView;
class ZarvoLabel;

class BLViewForm {
  Q_DECLARE_TR_FUNCTIONS(BLView)

 public:
  // The page prefixes in stack order: portrait, HDR, effects, resize, noise reduction, sky.
  static const char* const kPrefixes[6];

  // Builds the form on the view and sets its texts.
  void setupUi(QWidget* view);

  QStackedWidget* stackedWidget = nullptr;
  QWidget* pages[6] = {};
  QWidget* bottomWidget = nullptr;
  ZarvoLabel* recentPhotosLabel = nullptr;
  ZarvoGraphicsView* graphicsView = nullptr;

 private:
  QWidget* buildPage(int index);
};
