// A keywords text field that also takes keyword drags: the dropped keywords follow its text,
// after ", " when it held some.
#pragma once

#include <QTextEdit>

class BRKeywordsTextEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit BRKeywordsTextEdit(QWidget* parent = nullptr);
  ~BRKeywordsTextEdit() override;

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};
