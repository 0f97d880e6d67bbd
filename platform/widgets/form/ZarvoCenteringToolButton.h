// The widget set's centre button of the effect panes: checked while a click on the photo is to
// place the effect's centre, with a cross-hair beside its text.
#pragma once

#include <QToolButton>

class ZarvoCenteringToolButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ZarvoCenteringToolButton(QWidget* parent = nullptr);
  ~ZarvoCenteringToolButton() override;
};
