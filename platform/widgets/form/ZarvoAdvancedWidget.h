// The widget set's expander header: an arrow and a text that show or hide the section under it
// (the owner connects expandedChanged to the section's visibility).
#pragma once

#include <QWidget>

class QToolButton;

class ZarvoAdvancedWidget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(bool expanded READ isExpanded WRITE setExpanded)
  // Kept for the forms that set them; this header has no reset button of its own.
  Q_PROPERTY(bool resetButtonVisible READ resetButtonVisible WRITE setResetButtonVisible)
  Q_PROPERTY(bool resetButtonAutoHideEnabled READ resetButtonAutoHideEnabled WRITE setResetButtonAutoHideEnabled)

 public:
  explicit ZarvoAdvancedWidget(QWidget* parent = nullptr);
  ~ZarvoAdvancedWidget() override;

  QString text() const;
  void setText(const QString& text);
  bool isExpanded() const { return fExpanded; }
  // Emits expandedChanged when the state changes.
  void setExpanded(bool expanded);
  bool resetButtonVisible() const { return fResetVisible; }
  void setResetButtonVisible(bool visible) { fResetVisible = visible; }
  bool resetButtonAutoHideEnabled() const { return fResetAutoHide; }
  void setResetButtonAutoHideEnabled(bool on) { fResetAutoHide = on; }

 signals:
  void expandedChanged(bool expanded);

 private:
  QToolButton* fHeader = nullptr;
  bool fExpanded = false;
  bool fResetVisible = false, fResetAutoHide = false;
};
