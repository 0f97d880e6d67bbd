// The widget set's label: a Qt label in the theme's text colour (the application's name in
// the left panel's header).
#pragma once

#include <QLabel>

class ZarvoLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(int labelImage READ labelImage WRITE setLabelImage)

 public:
  explicit ZarvoLabel(QWidget* parent = nullptr);
  ~ZarvoLabel() override;
  // One of the set's built-in pictures (1 a folder, 2 a catalogue, 3 a photo; another clears it).
  void setLabelImage(int image);
  int labelImage() const { return fLabelImage; }
  // Shows the text shortened in the middle to fit the label and keeps the full text as the
  // label's tool tip.
  void setElidedText(const QString& text, Qt::TextElideMode mode);

 private:
  int fLabelImage = 0;
};
