// A combo box of preview options whose rows its owner supplies; while its list is open the
// main window it was placed over stays the active window.
#pragma once

#include <QPointer>
#include <QStringList>

#include "ZarvoComboBox.h"

class ZarvoMainWindow;

class HMPreviewOptionComboBox : public ZarvoComboBox {
  Q_OBJECT

 public:
  explicit HMPreviewOptionComboBox(QWidget* parent = nullptr);
  ~HMPreviewOptionComboBox() override;

  // Removes every row, then appends these texts in order.
  void addOptions(const QStringList& options);
  // Selects the first row with exactly this text (case-sensitive); none changes nothing.
  void selectOption(const QString& option);
  void showPopup() override;
  void hidePopup() override;
  bool containsBeforeAndAfterOptions() const { return false; }

 private:
  QPointer<ZarvoMainWindow> fMainWindow;
};
