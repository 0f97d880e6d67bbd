// The style preview beside the filters browser: a small floating panel with a filter's name,
// its two descriptions, its keywords and a grid of its styles' pictures.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;

class ZarvoFilterStylePreview : public QWidget {
  Q_OBJECT

 public:
  // What the browser asks to see and the controller fills in.
  struct Options {
    QString name;     // asked under the browser's name; shown as the filter's display name
    QString classID;
    QString infoText;
    QString detailsText;
    QStringList keywords;
    QStringList styleNames;  // the styles the browser lists for the filter, in its order
    QPoint anchor;           // global point the panel is placed beside
  };

  ZarvoFilterStylePreview(QWidget* parent, int minimumHeight);
  ~ZarvoFilterStylePreview() override;

  // Fills the panel from the options (the style grid gets one empty cell per style name) and
  // shows it beside the anchor, inside the anchor's screen.
  void showAndPosition(const Options& options);
  // Sets the picture of one style cell; a note under the grid says when the pictures show the
  // photo unchanged (the effect is not rendered).
  void setStylePicture(int index, const QImage& picture);
  void setUnrenderedNote(bool shown);

  const Options& options() const { return fOptions; }
  int shownCount() const { return fShownCount; }
  QList<QImage> stylePictures() const { return fPictures; }

 public slots:
  // Hides the panel and forgets its options and pictures.
  void closeAndReset();

 signals:
  void closed();

 private:
  Options fOptions;
  QList<QImage> fPictures;
  int fShownCount = 0;
  QLabel* fName;
  QLabel* fInfo;
  QLabel* fDetails;
  QLabel* fKeywords;
  QLabel* fNote;
  QWidget* fGridHolder;
  QGridLayout* fGrid;
  QList<QLabel*> fCells;
};
