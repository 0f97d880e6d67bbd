// Makes layer snapshots of a document: one by index, or arrays of them by indexes or by layer
// identifiers.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <QList>

#include <deque>

class KTZDoc;
class LayerUndoObject;

class LayerUndoObjectUtils {
 public:
  // One reference for the caller; null for a null document or index -1. An index no layer has
  // gives a snapshot with only the index and the document.
  static LayerUndoObject* CreateUndoObjectForLayer(int index, KTZDoc* doc);
  // The caller releases the array; null for a null document or an empty list.
  static CFArrayRef CreateUndoObjectArrayForIndexes(const QList<int>& indexes, KTZDoc* doc);
  static CFArrayRef CreateUndoObjectArrayForIds(const std::deque<int>& ids, KTZDoc* doc);
};
