// The gallery tree of the publish dialog: the account's galleries inside the folders on their
// paths, merged from each gallery's node path, and the rows of the gallery menu made from it.
#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

#include "QVRemoteAlbum.h"

class BRPublishNode {
 public:
  BRPublishNode() = default;
  BRPublishNode(const QString& type, const QString& name, const QString& privacy, const QString& nodeID)
      : mType(type), mName(name), mPrivacy(privacy), mNodeID(nodeID) {}

  QString mType;  // "Folder", "Album" or another type the service sends
  QString mName;
  QString mPrivacy;
  QString mNodeID;
  bool mHasAlbum = false;
  QVRemoteAlbum mAlbum;  // the gallery this node stands for, when mHasAlbum

  // Appends a child (the node takes it over) and lends it back.
  BRPublishNode* addChild(std::unique_ptr<BRPublishNode> child);
  const std::vector<std::unique_ptr<BRPublishNode>>& children() const { return fChildren; }
  // The first node below this one (depth first, children in order, each before its subtree)
  // whose node ID is id; null when there is none. This node is not tested.
  BRPublishNode* childByID(const QString& id) const;
  // The galleries and folders below (this node not counted).
  int count() const;

  // Merges one gallery's node path (the gallery first, the account's root last, as the service
  // lists it) into the tree under this root: walked from the root end, the account's root
  // skipped, an existing child of the same name and a node of its ID reused, else a new node;
  // the node of the gallery's own ID holds the gallery. A path deeper than maxDepth adds nothing.
  void mergePath(const QJsonArray& nodes, const QVRemoteAlbum& album, int maxDepth);

  // One row of the gallery menu: its text (two spaces a level, "→" before a gallery below the
  // top), the node ID as its data, and whether it can be chosen (a folder's row cannot).
  struct Row {
    QString text;
    QString nodeID;
    bool selectable = true;
  };
  // The rows of the whole tree: the top level sorted by name in natural order, each followed by
  // its subtree, children in the reverse of the order they were added.
  QList<Row> menuRows() const;

 private:
  std::vector<std::unique_ptr<BRPublishNode>> fChildren;
};
