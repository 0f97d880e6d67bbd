// The widget set's colour swatch button: shows a colour and, clicked, opens a colour dialog whose
// moving choice it reports as colorChanging, its accepted choice as colorChanged and a cancel as
// colorPickerCanceled (the colour shown goes back to the one before the dialog).
#pragma once

#include <QColor>
#include <QColorDialog>
#include <QPointer>
#include <QToolButton>

class ZarvoColorPickerButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ZarvoColorPickerButton(QWidget* parent = nullptr);
  ~ZarvoColorPickerButton() override;

  // The colour shown; an invalid colour shows an empty swatch. No signal.
  void setColor(const QColor& color);
  QColor color() const { return fColor; }
  // The colour as the swatch paints it: faded while the button is disabled; invalid for none.
  QColor displayColor() const;
  // The open dialog (null while none is open): tests and the program's trace drive it.
  QColorDialog* dialog() const { return fDialog; }

 signals:
  void colorChanging(const QColor& color);
  void colorChanged(const QColor& color);
  void colorPickerCanceled();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void openDialog();

  QColor fColor;
  QColor fBefore;
  QPointer<QColorDialog> fDialog;
};
