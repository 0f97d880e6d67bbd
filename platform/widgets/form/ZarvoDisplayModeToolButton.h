// The widget set's display-mode button of the editing footer: single, split or side-by-side
// preview, chosen from its menu; the choice is announced as the mode's four-character code.
#pragma once

#include <QToolButton>

#include <cstdint>

// The preview's display modes as four-character codes; the application names them.
enum QVPreviewDisplayMode : uint32_t;

class ZarvoDisplayModeToolButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ZarvoDisplayModeToolButton(QWidget* parent = nullptr);
  ~ZarvoDisplayModeToolButton() override;

  QVPreviewDisplayMode displayMode() const { return fMode; }

 public slots:
  // Shows the mode as chosen, without announcing it.
  void setDisplayMode(QVPreviewDisplayMode mode);
  // The user chose a mode: shown and announced.
  void chooseDisplayMode(QVPreviewDisplayMode mode);

 signals:
  void displayModeActivated(QVPreviewDisplayMode mode);

 private:
  QVPreviewDisplayMode fMode{};
};
