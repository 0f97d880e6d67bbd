// The quick mask tool's option bar: the widget set's quick mask bar ("PTq2") with a note beside
// its controls; the tool controller binds its signals to the tool and to the quick mask's brush
// values (tool 5) and shows their state.
#pragma once

#include "ZarvoQuickMaskOptionsBar2.h"

class QLabel;

class PCQuickMaskOptionsBar : public ZarvoQuickMaskOptionsBar2 {
  Q_OBJECT

 public:
  // The quick mask's brush size before the user gives one (screen pixels across).
  static constexpr int kDefaultSize = 200;

  explicit PCQuickMaskOptionsBar(QWidget* parent = nullptr);
  ~PCQuickMaskOptionsBar() override;

  // The tool's state shown without echoing signals: the stroke kind, the size (screen pixels),
  // which buttons can act, the opacity (0..100), the two switches, and a note (empty: none).
  void updateQuickMaskControls(bool keep, int size, bool canApply, bool canComplete, bool canReset, int opacity,
                               bool refineEdge, bool showHUD, const QString& note);
  // The base's range, showing the default size until the tool's is shown.
  void setupBrushSizes() override;

  QLabel* noteLabel() const { return fNote; }

 private:
  QLabel* fNote = nullptr;
};
