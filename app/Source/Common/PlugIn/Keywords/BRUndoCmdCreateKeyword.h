// The undo step that adds a keyword to the catalogue (nested under a parent when given) and,
// when photos are given, tags them with it through a metadata edit; undo takes both back.
#pragma once

#include <QList>
#include <QString>
#include <QUndoCommand>

#include "QVExploreKey.h"

class BRKeywordsPane;
class BRUndoCmdEditMetaData;

class BRUndoCmdCreateKeyword : public QUndoCommand {
 public:
  BRUndoCmdCreateKeyword(BRKeywordsPane* pane, const QString& parentKeyword, const QString& keyword,
                         const QList<QVExploreKey>& photos);
  ~BRUndoCmdCreateKeyword() override;

  // The whole path: the parent, one "|" and the keyword.
  QString makeKeyword() const;
  // The path as the catalogue holds it after the last redo.
  const QString& created() const { return fCreated; }

  void redo() override;
  void undo() override;

 private:
  QString fParent;
  QString fKeyword;
  QList<QVExploreKey> fPhotos;
  BRKeywordsPane* fPane;
  BRUndoCmdEditMetaData* fEdit = nullptr;
  QString fCreated;
  bool fMade = false;  // the keyword was not in the catalogue before the last redo
};
