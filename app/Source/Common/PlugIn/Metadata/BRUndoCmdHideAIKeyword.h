// The undoable hiding of one recognised (AI) keyword of a photo: the keyword stays among the
// photo's recognition results, only not shown; undo shows it again.
#pragma once

#include <QString>
#include <QUndoCommand>

#include "QVExploreKey.h"

class BRUndoCmdHideAIKeyword : public QUndoCommand {
 public:
  // The photo's record keeps its recognition results under this key: per classifier a list of
  // results, each {"id", "value", "score", "visible"}.
  static constexpr const char* kAIKeywordsKey = "aiKeywords";

  explicit BRUndoCmdHideAIKeyword(const QVExploreKey& key);
  ~BRUndoCmdHideAIKeyword() override;

  // The keyword named by its identifier, or by its text, within its classifier's results.
  void setID(const QString& classifier, const QString& id);
  void setLabel(const QString& classifier, const QString& value);

  void redo() override;
  void undo() override;

  // The visible flag of the classifier's result with that identifier or text, written to the
  // catalogue; 0, or the catalogue's code (logged). A key that names no photo changes nothing.
  static int setVisibleByID(const QVExploreKey& key, const QString& classifier, const QString& id, bool visible);
  static int setVisibleByValue(const QVExploreKey& key, const QString& classifier, const QString& value,
                               bool visible);

 private:
  void apply(bool visible);
  QVExploreKey fKey;
  QString fID;
  QString fValue;
  QString fClassifier;
};
