// Search nodes: the tree's tests, copies and the checked JSON form.
#include "QVExploreSearchNode.h"

#include <QJsonDocument>

#include <algorithm>
#include <functional>
#include <vector>

// A binary tree of search nodes, each with its own parameters and one counted reference to each
// child. Tests, measures, copies and destruction walk it with an explicit stack, so a long chain
// cannot exhaust the call stack; the JSON writer and reader do recurse, and both stop at
// kMaxNodeDepth. Loading goes from bytes or a preset to a JSON object, which is read into a fresh
// node, checked against the bounds and then taken over, so a failed load leaves this node as it
// was.
QVExploreSearchNode::~QVExploreSearchNode() {
  if (fContext) fContext->Release();
  // A long chain goes without a destructor's call per node below: each node this one holds the
  // last reference to gives its children up first.
  std::vector<QVExploreSearchNode*> drop;
  for (QVExploreSearchNode* child : {fLeft, fRight})
    if (child) drop.push_back(child);
  // The references now belong to the list, so the pointers are cleared and each is released just
  // once, in the loop.
  fLeft = fRight = nullptr;
  while (!drop.empty()) {
    QVExploreSearchNode* node = drop.back();
    drop.pop_back();
    // A count of 1 means the list holds the last reference, so the release below destroys the
    // node; with its children moved to the list, its own destructor has nothing to walk. A node
    // still held elsewhere keeps its children and loses one reference.
    if (node->RefCount() == 1) {
      for (QVExploreSearchNode* child : {node->fLeft, node->fRight})
        if (child) drop.push_back(child);
      node->fLeft = node->fRight = nullptr;
    }
    node->Release();
  }
}

void QVExploreSearchNode::setLeftNode(QVExploreSearchNode* node) {
  // The new reference is taken before the old one is dropped, so setting the node already held
  // cannot destroy it. Null just detaches the child.
  if (node) node->AddRef();
  if (fLeft) fLeft->Release();
  fLeft = node;
}

void QVExploreSearchNode::setRightNode(QVExploreSearchNode* node) {
  if (node) node->AddRef();
  if (fRight) fRight->Release();
  fRight = node;
}

bool QVExploreSearchNode::anyNode(const std::function<bool(const QVExploreSearchNode&)>& test) const {
  std::vector<const QVExploreSearchNode*> todo{this};
  while (!todo.empty()) {
    const QVExploreSearchNode* node = todo.back();
    todo.pop_back();
    if (test(*node)) return true;
    // The right child is pushed first so that the left one is popped first: a node with children A
    // and B is tested in the order node, A, B, and the walk ends at the first hit.
    for (const QVExploreSearchNode* child : {node->fRight, node->fLeft})
      if (child) todo.push_back(child);
  }
  return false;
}

// Disabled nodes count here, as they do for groupRawPlusJpg; the criteria tests below skip them.
bool QVExploreSearchNode::catalog() const {
  return anyNode([](const QVExploreSearchNode& n) { return n.fParams.catalog(); });
}

void QVExploreSearchNode::setGroupRawPlusJpg(bool value) {
  std::vector<QVExploreSearchNode*> todo{this};
  while (!todo.empty()) {
    QVExploreSearchNode* node = todo.back();
    todo.pop_back();
    // Every node gets the value because groupRawPlusJpg is true as soon as one node has it;
    // clearing the root alone would leave a child's setting in force.
    node->fParams.setGroupRawPlusJpg(value);
    for (QVExploreSearchNode* child : {node->fRight, node->fLeft})
      if (child) todo.push_back(child);
  }
}

bool QVExploreSearchNode::groupRawPlusJpg() const {
  return anyNode([](const QVExploreSearchNode& n) { return n.fParams.groupRawPlusJpg(); });
}

// True when a test finds a criterion: the test answers "empty".
bool QVExploreSearchNode::anyEnabled(bool (QVExploreSearchParams::*test)() const) const {
  // The negation turns "empty" into "has a criterion", and the callers negate again. A tree whose
  // criteria all sit in disabled nodes therefore counts as empty.
  return anyNode([test](const QVExploreSearchNode& n) { return n.fEnabled && !(n.fParams.*test)(); });
}

bool QVExploreSearchNode::ratingEmpty() const { return !anyEnabled(&QVExploreSearchParams::ratingEmpty); }
bool QVExploreSearchNode::labelsEmpty() const { return !anyEnabled(&QVExploreSearchParams::labelsEmpty); }
bool QVExploreSearchNode::userFlagsEmpty() const { return !anyEnabled(&QVExploreSearchParams::userFlagsEmpty); }
bool QVExploreSearchNode::everythingEmpty() const { return !anyEnabled(&QVExploreSearchParams::everythingEmpty); }
bool QVExploreSearchNode::userCriteriaEmpty() const { return !anyEnabled(&QVExploreSearchParams::userCriteriaEmpty); }
bool QVExploreSearchNode::rootCriteriaEmpty() const { return !anyEnabled(&QVExploreSearchParams::rootCriteriaEmpty); }
bool QVExploreSearchNode::fileCriteriaEmpty() const { return !anyEnabled(&QVExploreSearchParams::fileCriteriaEmpty); }

bool QVExploreSearchNode::requiresMetadata() const {
  // This test already answers true for a find, so it cannot go through anyEnabled, which negates
  // its test.
  return anyNode([](const QVExploreSearchNode& n) { return n.fEnabled && n.fParams.requiresMetadata(); });
}

// Tells whether a child's operator continues its parent's list or opens a nested one. Leaf and all
// count as the same kind: all under all joins, any under any joins, but any under all does not.
bool QVExploreSearchNode::joinsList(int32_t parentOp, int32_t childOp) {
  const bool conjunction = parentOp == kOpLeaf || parentOp == kOpAll;
  return conjunction ? (childOp == kOpLeaf || childOp == kOpAll) : childOp == kOpAny;
}

namespace {

// The tree's levels, node depth and criteria in one walk without recursion.
struct NodeMeasure {
  // Depth in nested lists: a chain of nodes joined by the same operator stays on one level.
  int levels = 0;
  // Longest path in nodes, which is what bounds the recursion of the JSON form.
  int nodes = 0;
  // Summed in 64 bits, so the total cannot overflow before it is compared or clamped.
  int64_t criteria = 0;
};

NodeMeasure NodeMeasureOf(const QVExploreSearchNode* root) {
  struct At {
    const QVExploreSearchNode* node;
    int level;
    int depth;
  };
  NodeMeasure measure;
  std::vector<At> todo{{root, 1, 1}};
  while (!todo.empty()) {
    const At at = todo.back();
    todo.pop_back();
    measure.levels = std::max(measure.levels, at.level);
    measure.nodes = std::max(measure.nodes, at.depth);
    measure.criteria += at.node->leftParams().criteria().size();
    for (const QVExploreSearchNode* child : {at.node->leftNode(), at.node->rightNode()}) {
      if (!child) continue;
      const bool leaf = !child->leftNode() && !child->rightNode();
      // Take all(a, all(b, any(c, d))). The inner all stays on level 1, the any opens level 2, and
      // c and d stay there as leaves. That gives 2 levels, while the path down to c is 4 nodes
      // long.
      const bool same = leaf || QVExploreSearchNode::joinsList(at.node->operation(), child->operation());
      todo.push_back({child, same ? at.level : at.level + 1, at.depth + 1});
    }
  }
  return measure;
}

}  // namespace

int QVExploreSearchNode::depth() const { return NodeMeasureOf(this).levels; }

int QVExploreSearchNode::nodeDepth() const { return NodeMeasureOf(this).nodes; }

int QVExploreSearchNode::criteriaCount() const {
  // A sum above INT32_MAX is reported as INT32_MAX instead of wrapping to a wrong or negative
  // count.
  return int(std::min<int64_t>(NodeMeasureOf(this).criteria, INT32_MAX));
}

// Answers 0 when all three measures are within their limits, each limit itself included, else
// 1005.
int QVExploreSearchNode::checkBounds() const {
  const NodeMeasure measure = NodeMeasureOf(this);
  return measure.levels <= kMaxDepth && measure.nodes <= kMaxNodeDepth && measure.criteria <= kMaxCriteria ? 0 : 1005;
}

// The caller gets the single reference to the new root and must release it. The copied nodes
// belong to the new tree alone, even where the source shares a node between parents.
QVExploreSearchNode* QVExploreSearchNode::deepCopy() const {
  const auto copyOne = [](const QVExploreSearchNode& from) {
    auto* copy = new QVExploreSearchNode();
    copy->fOperation = from.fOperation;
    copy->fEnabled = from.fEnabled;
    copy->fKind = from.fKind;
    copy->fFormatVersion = from.fFormatVersion;
    copy->fLocked = from.fLocked;
    copy->fThreadCount = from.fThreadCount;
    copy->fSearchMode = from.fSearchMode;
    copy->fSourceOnline = from.fSourceOnline;
    copy->fSavedSearchId = from.fSavedSearchId;
    copy->fParams = from.fParams;
    // The context is built anew instead of being referenced again, so the two trees do not share
    // it.
    if (from.fContext)
      copy->fContext = new QVExploreSearchContext(from.fContext->key(), from.fContext->name(),
                                                  from.fContext->databaseGuid(), from.fContext->showSubfolders());
    return copy;
  };
  // Node by node, without recursion: each copy takes the copies of its children.
  QVExploreSearchNode* root = copyOne(*this);
  std::vector<std::pair<const QVExploreSearchNode*, QVExploreSearchNode*>> todo{{this, root}};
  while (!todo.empty()) {
    const auto [from, to] = todo.back();
    todo.pop_back();
    if (from->fLeft) {
      // The pointer is stored directly because a new node already carries the one reference its
      // parent needs; setLeftNode would add a second and leak the node.
      to->fLeft = copyOne(*from->fLeft);
      todo.emplace_back(from->fLeft, to->fLeft);
    }
    if (from->fRight) {
      to->fRight = copyOne(*from->fRight);
      todo.emplace_back(from->fRight, to->fRight);
    }
  }
  return root;
}

QJsonObject QVExploreSearchNode::createJson() const {
  // Written (and read back) by recursion, as Qt's JSON writer and reader are: a tree of more
  // nodes one below the other than the bound has no stored form.
  if (nodeDepth() > kMaxNodeDepth) return QJsonObject();
  return jsonOf();
}

// Version and operation are written every time, the rest only when set. The reader leaves an
// absent name at the fresh node's initial value, so a member's default must stay equal to the
// value left out here.
QJsonObject QVExploreSearchNode::jsonOf() const {
  QJsonObject out{{"version", fFormatVersion}, {"operation", fOperation}};
  if (!fEnabled) out.insert("enabled", false);
  if (fKind) out.insert("kind", fKind);
  if (fLocked) out.insert("locked", true);
  if (fThreadCount) out.insert("threads", fThreadCount);
  if (fSearchMode) out.insert("mode", fSearchMode);
  if (fSourceOnline) out.insert("sourceOnline", true);
  if (!fSavedSearchId.isEmpty()) out.insert("savedSearch", fSavedSearchId);
  if (fContext) {
    QJsonObject context{{"version", QVExploreSearchContext::kVersion},
                        {"name", fContext->name()},
                        {"guid", fContext->databaseGuid()},
                        {"showSubfolders", fContext->showSubfolders()}};
    // An invalid key is left out, and the reader then gives the context a default key.
    if (fContext->key().isValid()) context.insert("key", fContext->key().toJsonObject());
    out.insert("context", context);
  }
  const QJsonObject params = fParams.toJson();
  if (!params.isEmpty()) out.insert("params", params);
  if (fLeft) out.insert("left", fLeft->jsonOf());
  if (fRight) out.insert("right", fRight->jsonOf());
  return out;
}

// A tree past the node bound comes out as {}, the compact form of createJson's empty object.
QString QVExploreSearchNode::toString() const {
  return QString::fromUtf8(QJsonDocument(createJson()).toJson(QJsonDocument::Compact));
}

QByteArray QVExploreSearchNode::createData() const {
  return QJsonDocument(createJson()).toJson(QJsonDocument::Compact);
}

QVariant QVExploreSearchNode::createPreset() const {
  QVariantMap preset;
  preset.insert("format", kFormatVersion);
  // The node travels as JSON text within the map, so loadPreset can hand it to the same checked
  // loader as stored bytes.
  preset.insert("node", QString::fromUtf8(createData()));
  return preset;
}

namespace {

// An absent name is accepted and leaves *out untouched, so the caller's initial value acts as the
// default; a wrong type, a fraction or a number out of range is refused.
bool NodeInt(const QJsonObject& o, const char* name, int32_t low, int32_t high, int32_t* out) {
  const QJsonValue v = o.value(QLatin1String(name));
  if (v.isUndefined()) return true;
  if (!v.isDouble()) return false;
  const double d = v.toDouble();
  // Written as a negated range test so that NaN fails as well. The range comes first because it
  // keeps the cast to int64_t defined; the cast then finds fractions: 2.5 becomes 2 and differs.
  if (!(d >= low && d <= high) || d != double(int64_t(d))) return false;
  *out = int32_t(d);
  return true;
}

bool NodeBool(const QJsonObject& o, const char* name, bool* out) {
  const QJsonValue v = o.value(QLatin1String(name));
  if (v.isUndefined()) return true;
  // Only true and false pass; a number such as 1 is not taken as a boolean.
  if (!v.isBool()) return false;
  *out = v.toBool();
  return true;
}

}  // namespace

// Fills this node as it goes and may leave it half filled on failure, so it is meant for fresh
// nodes that the caller discards. The budget pointer is handed down unchanged, so one counter
// serves the whole tree.
bool QVExploreSearchNode::read(const QJsonObject& o, int depth, int* budget) {
  if (depth > kMaxNodeDepth) return false;  // the levels are checked once the tree is read
  static const QStringList kKnown{"version",      "operation",   "enabled", "kind", "locked", "threads", "mode",
                                  "sourceOnline", "savedSearch", "params",  "left", "right",  "context"};
  // One unknown name refuses the whole tree, so a name added to jsonOf must be added to this list
  // too, or the stored form will not load.
  for (auto it = o.constBegin(); it != o.constEnd(); ++it)
    if (!kKnown.contains(it.key())) return false;
  if (!NodeInt(o, "version", 0, 1000, &fFormatVersion) || !NodeInt(o, "operation", 0, 3, &fOperation) ||
      !NodeBool(o, "enabled", &fEnabled) || !NodeInt(o, "kind", INT32_MIN, INT32_MAX, &fKind) ||
      !NodeBool(o, "locked", &fLocked) || !NodeInt(o, "threads", 0, 1024, &fThreadCount) ||
      !NodeInt(o, "mode", INT32_MIN, INT32_MAX, &fSearchMode) || !NodeBool(o, "sourceOnline", &fSourceOnline))
    return false;
  const QJsonValue saved = o.value("savedSearch");
  if (!saved.isUndefined()) {
    if (!saved.isString() || saved.toString().size() > 256) return false;
    fSavedSearchId = saved.toString();
  }
  const QJsonValue context = o.value("context");
  if (!context.isUndefined()) {
    if (!context.isObject()) return false;
    const QJsonObject c = context.toObject();
    int32_t version = 0;
    bool show = false;
    // NodeInt accepts a missing version and leaves the 0, so the extra comparison with 1 is what
    // makes the version compulsory.
    if (!NodeInt(c, "version", 1, 1, &version) || version != 1 || !NodeBool(c, "showSubfolders", &show)) return false;
    if (!c.value("name").isString() || !c.value("guid").isString() || c.value("name").toString().size() > 4096 ||
        c.value("guid").toString().size() > 64)
      return false;
    QVExploreKey key;
    if (c.contains("key")) {
      if (!c.value("key").isObject()) return false;
      key = QVExploreKey::fromJson(c.value("key").toObject());
    }
    for (auto it = c.constBegin(); it != c.constEnd(); ++it)
      if (!QStringList{"version", "name", "guid", "showSubfolders", "key"}.contains(it.key())) return false;
    QVRef<QVExploreSearchContext> made(
        new QVExploreSearchContext(key, c.value("name").toString(), c.value("guid").toString(), show));
    setContext(made.get());
  }
  const QJsonValue params = o.value("params");
  if (!params.isUndefined() && (!params.isObject() || !fParams.fromJson(params.toObject(), budget))) return false;
  for (const char* side : {"left", "right"}) {
    const QJsonValue child = o.value(QLatin1String(side));
    if (child.isUndefined()) continue;
    if (!child.isObject()) return false;
    auto* node = new QVExploreSearchNode();
    if (!node->read(child.toObject(), depth + 1, budget)) {
      // Releasing the child also frees whatever part of its subtree had been read.
      node->Release();
      return false;
    }
    if (side[0] == 'l')
      setLeftNode(node);
    else
      setRightNode(node);
    // The setter took its own reference, so the one from new is given back and the parent remains
    // the sole owner.
    node->Release();
  }
  return true;
}

int QVExploreSearchNode::loadJson(const QJsonObject& object) {
  auto* fresh = new QVExploreSearchNode();
  int budget = kMaxCriteria;
  // The levels can be judged only on the finished tree, as they depend on how each node's operator
  // relates to its parent's.
  if (!fresh->read(object, 1, &budget) || fresh->checkBounds() != 0) {
    fresh->Release();
    return 1005;
  }
  fOperation = fresh->fOperation;
  fEnabled = fresh->fEnabled;
  fKind = fresh->fKind;
  fFormatVersion = fresh->fFormatVersion;
  fLocked = fresh->fLocked;
  fThreadCount = fresh->fThreadCount;
  fSearchMode = fresh->fSearchMode;
  fSourceOnline = fresh->fSourceOnline;
  fSavedSearchId = fresh->fSavedSearchId;
  fParams = fresh->fParams;
  setContext(fresh->fContext);
  // The setters add references, so each child has two until fresh is released. The destructor then
  // sees a count above 1 and leaves the grandchildren in place.
  setLeftNode(fresh->fLeft);
  setRightNode(fresh->fRight);
  fresh->Release();
  return 0;
}

int QVExploreSearchNode::loadJson(const QByteArray& data) {
  // The size is checked before parsing, so more than 16,777,216 bytes are refused without building
  // a document.
  if (data.size() > 16 * 1024 * 1024) return 1005;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return 1005;
  return loadJson(doc.object());
}

int QVExploreSearchNode::loadPreset(const QVariant& preset) {
  const QVariantMap map = preset.toMap();
  // A preset that is not a map converts to an empty one, so it ends here with 1005, as does a map
  // without a node.
  if (!map.value("node").canConvert<QString>()) return 1005;
  return loadJson(map.value("node").toString().toUtf8());
}
