// The gallery tree's merge of node paths and its menu rows.
#include "BRPublishNode.h"

#include <QJsonObject>

#include <algorithm>

#include "QVNaturalStringCompare.h"

// The vector holds pointers to the nodes, so the returned address stays valid when later additions
// make the vector grow.
BRPublishNode* BRPublishNode::addChild(std::unique_ptr<BRPublishNode> child) {
  fChildren.push_back(std::move(child));
  return fChildren.back().get();
}

BRPublishNode* BRPublishNode::childByID(const QString& id) const {
  for (const auto& child : fChildren) {
    if (child->mNodeID == id) return child.get();
    if (BRPublishNode* found = child->childByID(id)) return found;
  }
  return nullptr;
}

int BRPublishNode::count() const {
  int total = 0;
  for (const auto& child : fChildren) total += 1 + child->count();
  return total;
}

void BRPublishNode::mergePath(const QJsonArray& nodes, const QVRemoteAlbum& album, int maxDepth) {
  // The two extra places are for the gallery and the root: with maxDepth 5, a path of 7 elements
  // is merged and one of 8 is dropped whole.
  if (nodes.size() > maxDepth + 2) return;
  BRPublishNode* current = this;
  for (qsizetype i = nodes.size() - 1; i >= 0; --i) {
    const QJsonObject element = nodes.at(i).toObject();
    if (element.value(QLatin1String("IsRoot")).toBool(false)) continue;
    const QString name = element.value(QLatin1String("Name")).toString();
    const QString nodeID = element.value(QLatin1String("NodeID")).toString();
    BRPublishNode* next = nullptr;
    // The name is looked for among the direct children only, while the ID search that follows
    // covers the whole subtree. Two folders with the same name but different IDs therefore stay
    // two nodes.
    const bool named = std::any_of(current->fChildren.begin(), current->fChildren.end(),
                                   [&](const auto& child) { return child->mName == name; });
    if (named) next = current->childByID(nodeID);
    if (!next) {
      auto made = std::make_unique<BRPublishNode>(element.value(QLatin1String("Type")).toString(), name,
                                                  element.value(QLatin1String("Privacy")).toString(), nodeID);
      // Set only when the node is created; a node that is reused keeps the gallery it already has.
      if (nodeID == album.nodeID) {
        made->mHasAlbum = true;
        made->mAlbum = album;
      }
      next = current->addChild(std::move(made));
    }
    current = next;
  }
}

QList<BRPublishNode::Row> BRPublishNode::menuRows() const {
  std::vector<const BRPublishNode*> top;
  for (const auto& child : fChildren) top.push_back(child.get());
  // Sorts borrowed pointers, so the tree keeps its own order. Being stable, it leaves equal names
  // in the order they were added.
  std::stable_sort(top.begin(), top.end(), [](const BRPublishNode* a, const BRPublishNode* b) {
    return NaturalStringCompare(a->mName, b->mName, Qt::CaseSensitive) < 0;
  });
  QList<Row> rows;
  for (const BRPublishNode* node : top) {
    // Last in, first out: a node's children come out in the reverse of their order.
    std::vector<std::pair<int, const BRPublishNode*>> stack{{0, node}};
    while (!stack.empty()) {
      // Copied out by value, because pop_back destroys the entry.
      const auto [depth, at] = stack.back();
      stack.pop_back();
      Row row;
      if (depth == 0)
        row.text = at->mName;
      else
        row.text = QString(2 * depth, QLatin1Char(' ')) +
                   (at->mType == QLatin1String("Album") ? QStringLiteral("\u2192") : QString()) + at->mName;
      row.nodeID = at->mNodeID;
      // Any type but "Folder" can be chosen, including types that get no arrow.
      row.selectable = at->mType != QLatin1String("Folder");
      rows.append(row);
      // For children A then B, B is pushed last and popped first, so the rows read parent, B with
      // its subtree, then A.
      for (const auto& child : at->fChildren) stack.emplace_back(depth + 1, child.get());
    }
  }
  return rows;
}
