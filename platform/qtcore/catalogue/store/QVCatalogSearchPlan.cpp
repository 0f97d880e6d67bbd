// Search plans: the node tree as tests, joined as the nodes' operations say.
#include "QVCatalogSearchPlan.h"

#include <utility>
#include <vector>

#include "QVExploreSearchNode.h"

namespace {

constexpr int kFlagsHidden = 0x1 | 0x4;  // removed, not catalogued

}  // namespace

struct QVCatalogSearchPlan::Node {
  int32_t op = 0;
  QList<QVCatalogSearchTerm> terms;
  QList<int64_t> parents;
  bool recursive = false;
  int64_t album = 0;
  bool catalog = false;
  int64_t catalogKey = 0;
  int32_t syncState = 0;
  int32_t syncOp = 0;
  bool itemsSet = false;
  QList<int64_t> items;
  // The list the node's operation joins besides its own set: children of the same list are
  // flattened into it (QVExploreSearchNode::joinsList), so a chain of N alternatives is one list.
  std::vector<std::unique_ptr<Node>> children;

  bool paramsEmpty() const {
    return terms.isEmpty() && parents.isEmpty() && !album && !catalog && !catalogKey && !syncOp && !itemsSet;
  }
};

namespace {

using PlanNode = QVCatalogSearchPlan::Node;

// The folder an item lies in (a version's: its original's folder).
const char kPlanFolderOf[] =
    "(CASE WHEN i.type = 6 THEN (SELECT o.parent_id FROM item o WHERE o.id = i.parent_id) ELSE i.parent_id END)";

QString PlanBind(QVCatalogBinds* binds, const QVariant& value) {
  binds->append(value);
  return QStringLiteral("?%1").arg(binds->size());
}

QString PlanIdList(const QList<int64_t>& ids, QVCatalogBinds* binds) {
  QStringList marks;
  for (int64_t id : ids) marks.append(PlanBind(binds, qlonglong(id)));
  return marks.join(QStringLiteral(", "));
}

// Parts (each able to stand beside op as it is) joined by op in a balanced tree of parentheses: SQLite
// counts the depth of an expression, and "a OR b OR c ..." is as deep as it is long; its parser
// takes some thirty parentheses one inside the other, so no more are opened than the tree needs.
QString PlanJoinRange(const QStringList& parts, qsizetype from, qsizetype to, const QString& op) {
  if (to - from == 1) return parts[from];
  const qsizetype middle = from + (to - from) / 2;
  const auto half = [&](qsizetype a, qsizetype b) {
    const QString joined = PlanJoinRange(parts, a, b, op);
    return b - a == 1 ? joined : QStringLiteral("(") + joined + QStringLiteral(")");
  };
  return half(from, middle) + op + half(middle, to);
}

QString PlanJoin(const QStringList& parts, const QString& op) {
  return parts.isEmpty() ? QString() : PlanJoinRange(parts, 0, parts.size(), op);
}

QString PlanParamsSql(const PlanNode& n, QVCatalogBinds* binds, bool bare) {
  QStringList parts;
  for (const QVCatalogSearchTerm& t : n.terms) parts.append(t.sql(binds, bare));
  if (!n.parents.isEmpty()) {
    // Parent lists are at most a few thousand keys: bound in chunks of 500 through VALUES.
    QStringList chunks;
    for (qsizetype at = 0; at < n.parents.size(); at += 500) {
      const QString list = PlanIdList(n.parents.mid(at, 500), binds);
      if (n.recursive)
        chunks.append(QStringLiteral("%1 IN (WITH RECURSIVE sub(id) AS (SELECT value FROM json_each(json_array(%2)) "
                                     "UNION SELECT c.id FROM item c JOIN sub ON c.parent_id = sub.id WHERE c.type = "
                                     "1) SELECT id FROM sub)")
                          .arg(QLatin1String(kPlanFolderOf), list));
      else
        chunks.append(QStringLiteral("%1 IN (%2)").arg(QLatin1String(kPlanFolderOf), list));
    }
    parts.append(QStringLiteral("(") + chunks.join(QStringLiteral(" OR ")) + QStringLiteral(")"));
  }
  if (n.itemsSet) {
    QStringList chunks;
    for (qsizetype at = 0; at < n.items.size(); at += 500)
      chunks.append(QStringLiteral("i.id IN (%1)").arg(PlanIdList(n.items.mid(at, 500), binds)));
    parts.append(chunks.isEmpty() ? QStringLiteral("0") : QStringLiteral("(") + chunks.join(QStringLiteral(" OR ")) + QStringLiteral(")"));
  }
  if (n.album)
    parts.append(QStringLiteral("i.id IN (SELECT item_id FROM album_member WHERE album_id = %1)")
                     .arg(PlanBind(binds, qlonglong(n.album))));
  if (n.catalog || n.catalogKey) {
    const QString which =
        n.catalogKey ? QStringLiteral(" AND id = %1").arg(PlanBind(binds, qlonglong(n.catalogKey))) : QString();
    parts.append(QStringLiteral("%1 IN (WITH RECURSIVE sub(id) AS (SELECT id FROM item WHERE type = 1 AND (flags & "
                                "8) <> 0%2 UNION SELECT c.id FROM item c JOIN sub ON c.parent_id = sub.id WHERE "
                                "c.type = 1) SELECT id FROM sub)")
                     .arg(QLatin1String(kPlanFolderOf), which));
  }
  if (n.syncOp == kSearchOpIs)
    parts.append(QStringLiteral("i.sync_state = %1").arg(PlanBind(binds, n.syncState)));
  else if (n.syncOp == kSearchOpIsNot)
    parts.append(QStringLiteral("i.sync_state <> %1").arg(PlanBind(binds, n.syncState)));
  // Each joins with AND as it stands (the statements before were the parts joined in a row).
  return PlanJoin(parts, QStringLiteral(" AND "));
}

bool PlanParamsMatch(const PlanNode& n, const QVCatalogItemValues& item) {
  for (const QVCatalogSearchTerm& t : n.terms)
    if (!t.match(item)) return false;
  if (!n.parents.isEmpty()) {
    bool found = false;
    for (int64_t parent : n.parents) {
      if (n.recursive ? item.ancestors.contains(parent) : item.folder == parent) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  if (n.itemsSet && !n.items.contains(item.id)) return false;
  if (n.album && !item.albums.contains(n.album)) return false;
  if (n.catalog || n.catalogKey) {
    if (n.catalogKey ? !item.roots.contains(n.catalogKey) : item.roots.isEmpty()) return false;
  }
  if (n.syncOp == kSearchOpIs && item.syncState != n.syncState) return false;
  if (n.syncOp == kSearchOpIsNot && item.syncState == n.syncState) return false;
  return true;
}

// The node's condition; empty when it constrains nothing. conjunct: the node's condition is
// AND-ed into the whole search (every node above joins with "all").
QString PlanNodeSql(const PlanNode* n, QVCatalogBinds* binds, bool conjunct) {
  if (!n) return QString();
  const bool all = n->op != QVExploreSearchNode::kOpAny && n->op != QVExploreSearchNode::kOpNone;
  QStringList parts;
  const QString own = PlanParamsSql(*n, binds, conjunct && all);
  if (!own.isEmpty()) parts.append(own);
  for (const std::unique_ptr<PlanNode>& child : n->children) {
    const QString part = PlanNodeSql(child.get(), binds, conjunct && all);
    if (!part.isEmpty()) parts.append(part);
  }
  if (parts.isEmpty()) return QString();
  for (QString& p : parts) p = QStringLiteral("(") + p + QStringLiteral(")");
  switch (n->op) {
    case QVExploreSearchNode::kOpAny:
      return PlanJoin(parts, QStringLiteral(" OR "));
    case QVExploreSearchNode::kOpNone:
      return QStringLiteral("NOT (") + PlanJoin(parts, QStringLiteral(" OR ")) + QStringLiteral(")");
    default:
      return PlanJoin(parts, QStringLiteral(" AND "));
  }
}

// The node's answer; nullopt when it constrains nothing.
std::optional<bool> PlanNodeMatch(const PlanNode* n, const QVCatalogItemValues& item) {
  if (!n) return std::nullopt;
  QList<bool> parts;
  if (!n->paramsEmpty()) parts.append(PlanParamsMatch(*n, item));
  for (const std::unique_ptr<PlanNode>& child : n->children)
    if (const std::optional<bool> part = PlanNodeMatch(child.get(), item)) parts.append(*part);
  if (parts.isEmpty()) return std::nullopt;
  const bool any = parts.contains(true);
  switch (n->op) {
    case QVExploreSearchNode::kOpAny:
      return any;
    case QVExploreSearchNode::kOpNone:
      return !any;
    default:
      return !parts.contains(false);
  }
}

// A node's own criterion set, with op.
std::unique_ptr<PlanNode> PlanOwnSet(const QVExploreSearchNode* node, int32_t op, int64_t now, QStringList* ignored,
                                     bool* anyTypes) {
  auto out = std::make_unique<PlanNode>();
  out->op = op;
  const QVExploreSearchParams& p = node->leftParams();
  for (const QVExploreSearchParams::Criterion& c : p.criteria()) {
    QString reason;
    std::optional<QVCatalogSearchTerm> term = QVCatalogSearchTerm::make(c, now, &reason);
    if (term)
      out->terms.append(*term);
    else
      ignored->append(reason);
    if (c.field == QVExploreSearch::kFieldTypes) *anyTypes = true;
  }
  for (const QVExploreKey& key : p.parents())
    if (key.origin() == 1 && key.identifier() > 0) out->parents.append(key.identifier());
  out->recursive = p.recursive();
  out->itemsSet = p.hasItems();
  for (const QVExploreKey& key : p.items())
    if (key.origin() == 1 && key.identifier() > 0) out->items.append(key.identifier());
  if (p.albumKey().origin() == 1) out->album = p.albumKey().identifier();
  out->catalog = p.catalog();
  if (p.catalogKey().origin() == 1) out->catalogKey = p.catalogKey().identifier();
  if (p.syncStateOperator() == kSearchOpIs || p.syncStateOperator() == kSearchOpIsNot) {
    out->syncOp = p.syncStateOperator();
    out->syncState = p.syncState();
  } else if (p.syncStateOperator() != 0) {
    ignored->append(QStringLiteral("sync-state operator %1 is not known").arg(p.syncStateOperator()));
  }
  return out;
}

// The tree as lists, built without recursion: a child that joins its parent's list gives its own
// set to the list as one part and its children to the list; any other child is a part of its
// own. A disabled node constrains nothing; its children go with it.
std::unique_ptr<PlanNode> PlanBuild(const QVExploreSearchNode* root, int64_t now, QStringList* ignored,
                                    bool* anyTypes) {
  if (!root || !root->enabled()) return nullptr;
  std::unique_ptr<PlanNode> out = PlanOwnSet(root, root->operation(), now, ignored, anyTypes);
  std::vector<std::pair<const QVExploreSearchNode*, PlanNode*>> todo{{root->rightNode(), out.get()},
                                                                     {root->leftNode(), out.get()}};
  while (!todo.empty()) {
    const auto [node, list] = todo.back();
    todo.pop_back();
    if (!node || !node->enabled()) continue;
    PlanNode* into = list;
    if ((node->leftNode() || node->rightNode()) && QVExploreSearchNode::joinsList(list->op, node->operation())) {
      std::unique_ptr<PlanNode> own = PlanOwnSet(node, QVExploreSearchNode::kOpLeaf, now, ignored, anyTypes);
      if (!own->paramsEmpty()) list->children.push_back(std::move(own));
    } else {
      list->children.push_back(PlanOwnSet(node, node->operation(), now, ignored, anyTypes));
      into = list->children.back().get();
    }
    todo.emplace_back(node->rightNode(), into);
    todo.emplace_back(node->leftNode(), into);
  }
  return out;
}

}  // namespace

QVCatalogSearchPlan::~QVCatalogSearchPlan() = default;

int QVCatalogSearchPlan::make(const QVExploreSearchNode* node, int64_t nowSeconds,
                              std::unique_ptr<QVCatalogSearchPlan>* out) {
  if (node && node->checkBounds() != 0) return 1005;
  std::unique_ptr<QVCatalogSearchPlan> plan(new QVCatalogSearchPlan());
  bool anyTypes = false;
  plan->fRoot = PlanBuild(node, nowSeconds, &plan->fIgnored, &anyTypes);
  if (node && node->enabled())
    plan->fFolders = !anyTypes && ((!node->leftParams().parents().isEmpty() && !node->leftParams().recursive()) ||
                                   node->leftParams().hasItems());
  plan->fContainers = node && node->enabled() && node->leftParams().hasItems();
  plan->fGroup = node && node->groupRawPlusJpg();
  *out = std::move(plan);
  return 0;
}

namespace {

void PlanConjunctTerms(PlanNode* n, QList<QVCatalogSearchTerm*>* out) {
  if (!n || n->op == QVExploreSearchNode::kOpAny || n->op == QVExploreSearchNode::kOpNone) return;
  for (QVCatalogSearchTerm& t : n->terms) out->append(&t);
  for (const std::unique_ptr<PlanNode>& child : n->children) PlanConjunctTerms(child.get(), out);
}

}  // namespace

QList<QVCatalogSearchTerm*> QVCatalogSearchPlan::conjunctTerms() {
  QList<QVCatalogSearchTerm*> out;
  PlanConjunctTerms(fRoot.get(), &out);
  return out;
}

QStringList QVCatalogSearchPlan::keywordLists() const {
  QStringList out;
  for (const QVCatalogSearchTerm* t : const_cast<QVCatalogSearchPlan*>(this)->conjunctTerms())
    for (const QString& keyword : t->keywordLists())
      if (!out.contains(keyword)) out.append(keyword);
  return out;
}

QString QVCatalogSearchPlan::where(QVCatalogBinds* binds) const {
  QString sql = QStringLiteral("(i.flags & %1) = 0 AND i.type IN (%2)")
                    .arg(kFlagsHidden)
                    .arg(fContainers ? QStringLiteral("1, 2, 3, 6, 7, 8")
                         : fFolders  ? QStringLiteral("1, 2, 6, 7")
                                     : QStringLiteral("2, 6, 7"));
  if (fGroup)
    sql += QStringLiteral(" AND i.id NOT IN (SELECT grouped_jpg_id FROM photo WHERE grouped_jpg_id IS NOT NULL)");
  const QString tree = PlanNodeSql(fRoot.get(), binds, true);
  if (!tree.isEmpty()) sql += QStringLiteral(" AND (") + tree + QStringLiteral(")");
  return sql;
}

namespace {

// Gathers a node's photo-row tests, keyword-link tests and type bits: false when a node or test
// is of none of those forms.
bool PlanPhotoRows(const PlanNode* n, QList<const QVCatalogSearchTerm*>* tests,
                   QList<const QVCatalogSearchTerm*>* keywords, int64_t* types) {
  if (!n) return true;
  if (n->op == QVExploreSearchNode::kOpAny || n->op == QVExploreSearchNode::kOpNone) return false;
  if (!n->parents.isEmpty() || n->album || n->catalog || n->catalogKey || n->syncOp || n->itemsSet) return false;
  for (const QVCatalogSearchTerm& t : n->terms) {
    int64_t bits = 0;
    if (t.typeBits(&bits)) {
      *types &= bits;
      continue;
    }
    if (t.keywordLinkTest()) {
      keywords->append(&t);
      continue;
    }
    QVCatalogBinds probe;
    if (t.photoRowSql(&probe).isEmpty()) return false;
    tests->append(&t);
  }
  for (const std::unique_ptr<PlanNode>& child : n->children)
    if (!PlanPhotoRows(child.get(), tests, keywords, types)) return false;
  return true;
}

}  // namespace

QStringList QVCatalogSearchPlan::photoRows(const QString& column, QVCatalogBinds* binds, int64_t* outTypes,
                                           bool* outRepeats) const {
  if (fFolders || fGroup || !fRoot) return {};
  QList<const QVCatalogSearchTerm*> tests, keywords;
  int64_t types = (int64_t(1) << 2) | (int64_t(1) << 6) | (int64_t(1) << 7);  // the candidate types of where()
  if (!PlanPhotoRows(fRoot.get(), &tests, &keywords, &types) || tests.isEmpty()) return {};
  // One keyword's links, each holding its photo's rating and capture date: the photo-index tests
  // (rating and capture ranges) on the links themselves, sorted by the capture date they hold.
  const QVCatalogSearchTerm* keyword = keywords.isEmpty() ? nullptr : keywords[0];
  if (keywords.size() > 1) return {};
  if (keyword && column != QLatin1String("p.capture_date")) return {};
  // One rating test with capture ranges alone: the rating-capture index walked per stored rating
  // value with the dates as its bounds, instead of over the rating's range with each entry's date
  // tested (a tenth of a million hits at 1 M photos: a sixth less time in SQLite). The links'
  // index by keyword, rating and capture date is walked so with or without a rating test.
  const QVCatalogSearchTerm* rating = nullptr;
  int ratings = 0, captures = 0;
  for (const QVCatalogSearchTerm* t : tests) {
    int64_t low = 0, high = 0;
    if (t->ratingTest()) {
      rating = t;
      ++ratings;
    } else if (t->captureRange(&low, &high)) {
      ++captures;
    } else if (keyword) {
      return {};  // a test of a photo column the links do not hold
    }
  }
  const QVCatalogSearchTerm anyRating = QVCatalogSearchTerm::anyRating();
  if (keyword && ratings == 0) rating = &anyRating;
  QVCatalogBinds own = *binds;
  const QString select = QStringLiteral("SELECT p.item_id AS hit, %1 AS value FROM %2 p ")
                             .arg(column, keyword ? QStringLiteral("photo_keyword") : QStringLiteral("photo"));
  const QString index =
      keyword ? QStringLiteral("photo_keyword_rating_capture") : QStringLiteral("photo_rating_capture");
  QStringList sql;
  if (rating && (keyword ? ratings <= 1 : ratings == 1 && captures == tests.size() - 1 && captures > 0)) {
    auto others = [&] {
      QStringList parts;
      if (keyword) parts.append(keyword->keywordLinkSql(&own));
      for (const QVCatalogSearchTerm* t : tests)
        if (t != rating) parts.append(t->photoRowSql(&own));
      return parts.join(QStringLiteral(" AND "));
    };
    for (const QString& arm : rating->ratingValuesSql(&own, others))
      sql.append(select + QStringLiteral("INDEXED BY %1 WHERE ").arg(index) + arm);
  } else {
    QStringList parts;
    if (keyword) parts.append(keyword->keywordLinkSql(&own));
    for (const QVCatalogSearchTerm* t : tests) parts.append(t->photoRowSql(&own));
    sql.append(select + QStringLiteral("WHERE ") + parts.join(QStringLiteral(" AND ")));
  }
  *binds = own;
  *outTypes = types;
  if (outRepeats) *outRepeats = keyword != nullptr;  // a photo carrying two keywords below the one asked for
  return sql;
}

bool QVCatalogSearchPlan::match(const QVCatalogItemValues& item) const {
  if (item.hidden) return false;
  const bool typeOk = item.type == 2 || item.type == 6 || item.type == 7 || (fFolders && item.type == 1) ||
                      (fContainers && (item.type == 3 || item.type == 8));
  if (!typeOk) return false;
  if (fGroup && item.groupedUnderRaw) return false;
  return PlanNodeMatch(fRoot.get(), item).value_or(true);
}
