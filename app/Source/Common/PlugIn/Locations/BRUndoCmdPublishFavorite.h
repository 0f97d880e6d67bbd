// The undo step of publishing a favourite folder to the sync service: it records the request and
// changes nothing (publishing itself is the sync service's own operation).
#pragma once

#include <QString>
#include <QUndoCommand>

class BRSourcesPaneCtrlr;

class BRUndoCmdPublishFavorite : public QUndoCommand {
 public:
  BRUndoCmdPublishFavorite(BRSourcesPaneCtrlr* pane, const QString& guid, bool publish)
      : mPane(pane), mGuid(guid), mPublish(publish) {}

  void redo() override { mResult = 0; }
  void undo() override { mResult = 0; }

  int result() const { return mResult; }
  const QString& guid() const { return mGuid; }
  bool publish() const { return mPublish; }
  BRSourcesPaneCtrlr* pane() const { return mPane; }

 private:
  BRSourcesPaneCtrlr* mPane;
  QString mGuid;
  bool mPublish;
  int mResult = 0;
};
