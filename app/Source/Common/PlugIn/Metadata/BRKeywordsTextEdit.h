// The metadata pane's keywords field: a form text edit that also takes keyword drags, the dropped
// keywords following its text (after ", " when it held some) and said once as dropped.
#pragma once

#include <QStringList>

#include "ZarvoTextEdit.h"

class BRKeywordsTextEdit : public ZarvoTextEdit {
  Q_OBJECT

 public:
  explicit BRKeywordsTextEdit(QWidget* parent = nullptr);
  ~BRKeywordsTextEdit() override;

 signals:
  // A keyword drag was dropped: the dropped keyword paths (levels joined by "|"), in drag order.
  void keywordsDropped(const QStringList& paths);

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};
