// qvcatalog's searches and organisation: command-line criteria (FIELD:OP:VALUE, by number or by
// the constant's name) made into search nodes, keywords, albums, smart albums and versions.
#include "Organise.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <QByteArray>
#include <algorithm>
#include <cstdio>

#include "QVExploreAlbum.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVExploreSortParams.h"
#include "QVExploreVersion.h"
#include "QVQtRegularFile.h"

namespace {

void OrganisePrint(const QJsonObject& object) {
  // One compact object to a line, so that output can be read line by line. Failures use the same
  // channel through OrganiseFail, while the usage goes to standard error.
  std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputc('\n', stdout);
}

int OrganiseFail(int code) {
  // Error 1016, for example, prints {"error":1016} and the program ends with 1; the number itself
  // never becomes the exit code.
  OrganisePrint(QJsonObject{{"error", code}});
  return 1;
}

int OrganiseUsage() {
  std::fputs(
      "usage: qvcatalog search [--all|--any|--none] [--where FIELD:OP:VALUE]... [--node FILE] [--in FOLDER]\n"
      "                        [--types photo,video,version] [--sort name|capture|edit|rating|type|size|custom]\n"
      "                        [--desc] [--group-raw-jpg] [--limit N] [--ids|--paths]\n"
      "       qvcatalog keyword add|remove --keyword K PATH... | keywords\n"
      "       qvcatalog album create|add|remove|list NAME [PATH...]\n"
      "       qvcatalog smart create NAME (--where ...|--node FILE) | smart list NAME [--ids|--paths]\n"
      "       qvcatalog version create PATH\n",
      stderr);
  return 2;
}

// Relative paths are taken from the current folder and ".." is removed as text: in /p/q,
// "../a.jpg" becomes /p/a.jpg. The file need not exist and symbolic links are not followed.
QString OrganiseAbsolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

const QStringList& OrganiseFieldNames() {
  // The position of a name is its field number: "Rating" is 14 and "NdeAny" 47. A name put in the
  // middle would shift all that follow, including the range that OrganiseNdeBit tests.
  static const QStringList kNames{
      "None", "Author", "CameraModel", "Description", "Everything", "Name", "FilePath", "FileType", "TimeOfDay",
      "Types", "NdeSettings", "PublishedToService", "Labels", "LabelText", "Rating", "Album", "EditDate",
      "CameraSerialNumber", "ExposureBias", "Flash", "ExposureProgram", "Country", "State", "City", "Sublocation",
      "GPS", "GPSAltitude", "JobIdentifier", "CopyrightStatus", "StatusTitle", "LayerCount", "LongEdge",
      "ShortEdge", "Megapixels", "FileSize", "Season", "Season2", "UserFlags", "Sync", "CaptureDate", "Lens",
      "FocalLength", "Aperture", "ShutterSpeed", "ISO", "HierarchicalKeyword", "HierarchicalKeywordOperator",
      "NdeAny", "NdeCrop", "NdeText", "NdeDevelop", "NdeEffects", "NdePortrait", "NdeLocalAdjustments",
      "NdeRetouching", "NdeBit1024", "NdeBit2048", "NdeBit8192", "Width", "Height", "Orientation", "CameraMake",
      "FaceCount", "FaceGender", "FaceAge", "AIClass"};
  return kNames;
}

const QStringList& OrganiseOperatorNames() {
  // Here too the position is the number. The empty entry holds place 2, so that "IsNot" stays 3
  // and "InRange" 17.
  static const QStringList kNames{"None",      "Is",          "",           "IsNot",          "IsTrue",
                                  "IsFalse",   "IsEmpty",     "IsNotEmpty", "IsValid",        "Contains",
                                  "DoesNotContain", "StartsWith", "EndsWith", "GreaterThan", "GreaterThanOrEqual",
                                  "LessThan",  "LessThanOrEqual", "InRange", "InTheLast",    "NotInTheLast",
                                  "Today",     "Yesterday",   "LastWeek",   "LastMonth",      "LastYear",
                                  "RepeatedAnnually"};
  return kNames;
}

// A number, or a name of the list (case as written): -1 when neither.
int OrganiseNumber(const QString& text, const QStringList& names) {
  bool ok = false;
  // Tried as a number first and returned without a check of its range; the caller refuses negative
  // ones.
  const int number = text.toInt(&ok);
  if (ok) return number;
  const qsizetype at = names.indexOf(text);
  // Place 0 is "None", which is not accepted as a name, though the number 0 is. A name that is not
  // found also gives -1.
  return at > 0 ? int(at) : -1;
}

int OrganiseNdeBit(int field) {
  // Indexed from field 47, so "NdeCrop", field 48, gives 64. The 0 for other fields tells
  // OrganiseCriterion that the value has to be read from the text.
  static const int kBits[] = {4, 64, 512, 8, 16, 32, 256, 128, 1024, 2048, 8192};
  return field >= 47 && field <= 57 ? kBits[field - 47] : 0;
}

// One FIELD:OP:VALUE as a criterion; false for a form that is none.
bool OrganiseCriterion(const QString& text, QVExploreSearchParams* params) {
  // Only the first two colons separate, so "Name:Contains:a:b" has the value "a:b". Without a
  // second colon the rest is the operator and the value is empty, as in "Rating:IsEmpty".
  const qsizetype first = text.indexOf(QLatin1Char(':'));
  const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char(':'), first + 1);
  if (first < 0) return false;
  const int field = OrganiseNumber(text.left(first), OrganiseFieldNames());
  const int op = OrganiseNumber(second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1),
                                OrganiseOperatorNames());
  const QString value = second < 0 ? QString() : text.mid(second + 1);
  if (field < 0 || op < 0) return false;
  QVExploreSearchParams::Criterion c;
  c.field = field;
  c.op = op;
  // Splitting an empty value gives one empty part and not an empty list, which is why the labels
  // below test for it themselves.
  const QStringList parts = value.split(QLatin1Char(','));
  switch (field) {
    case QVExploreSearch::kFieldLabels:
      c.texts = value.isEmpty() ? QStringList() : parts;
      break;
    case QVExploreSearch::kFieldUserFlags:
      for (const QString& p : parts) c.ints.append(p.toInt());
      break;
    case QVExploreSearch::kFieldTypes:
      // The words stand for the same numbers as in --types of OrganiseParse; the two places have
      // to agree.
      for (const QString& p : parts) c.ints.append(p == "photo" ? 2 : p == "version" ? 6 : p == "video" ? 7 : p.toInt());
      break;
    case QVExploreSearch::kFieldHierarchicalKeyword:
      // A keyword is stored in the parameters by calls of its own, so this case returns before
      // setCriterion. Its operator is set on the whole of the parameters, which works because each
      // --where has its own node.
      params->addHierarchicalKeyword(QVExploreHierarchicalKeywordsModel::condenseHierarchicalKeyword(value), op);
      params->setHierarchicalKeywordOperator(op);
      return true;
    case QVExploreSearch::kFieldCaptureDate:
    case QVExploreSearch::kFieldEditDate:
      if (op == kSearchOpInRange) {
        // A date range needs exactly two ISO dates, such as 2024-01-01,2024-01-31; any other
        // number of parts makes the criterion invalid.
        if (parts.size() != 2) return false;
        c.value = QVExploreSearchParams::_Value(QDate::fromString(parts[0], Qt::ISODate),
                                                QDate::fromString(parts[1], Qt::ISODate));
      } else if (!value.isEmpty()) {
        // Other operators take the date as text. Without a value nothing is set, which suits
        // operators like "Today".
        c.value.first = value;
      }
      break;
    default:
      if (OrganiseNdeBit(field)) {
        // For these fields the bit takes the place of whatever value was typed: "NdeCrop:IsTrue"
        // searches with 64.
        c.value.first = OrganiseNdeBit(field);
      } else if (op == kSearchOpInRange && parts.size() == 2) {
        // Both ends stay text here: "Rating:InRange:3,5" gives "3" and "5".
        c.value = QVExploreSearchParams::_Value(parts[0], parts[1]);
      } else {
        c.value.first = value;
      }
      break;
  }
  params->setCriterion(c);  // a field number it does not know stays out
  return true;
}

QVExploreSearchNode* OrganiseJoin(int op, QVExploreSearchNode* left, QVExploreSearchNode* right) {
  // Takes over the caller's references to both children, either of which may be null: the new node
  // holds them, so they are released here. The caller gets one reference to the result.
  auto* node = new QVExploreSearchNode();
  node->setOperation(op);
  node->setLeftNode(left);
  node->setRightNode(right);
  if (left) left->Release();
  if (right) right->Release();
  return node;
}

struct OrganiseQuery {
  // Both pointers are set only when OrganiseParse returns 0, and the caller then has to release
  // them. After a failure there is nothing to release.
  QVExploreSearchNode* node = nullptr;  // one reference
  QVExploreSortParams* sort = nullptr;  // one reference
  // Negative means no limit; it cuts the rows printed, not the search.
  int limit = -1;
  bool paths = false;
};

// The search options: 0 and the query, or the usage's code.
int OrganiseParse(QVExploreService* service, QStringList args, OrganiseQuery* out) {
  // The last of --all, --any and --none counts for all criteria, wherever it stands, because the
  // tree is built after the options are read.
  int op = QVExploreSearchNode::kOpAll;
  QList<QVExploreSearchNode*> leaves;
  QVExploreSearchNode* loaded = nullptr;
  // Collects --in, --types and --group-raw-jpg apart from the criteria, so that --any or --none
  // does not loosen or reverse them.
  QVExploreSearchParams restriction;
  auto* sort = new QVExploreSortParams();
  sort->setSet(true);
  sort->setFoldersFirst(false);
  // 2 asks for the usage, any other number but 0 is an error to print. The loop ends at the first
  // one, but the code after it still runs and gives back what was made.
  int code = 0;
  while (!args.isEmpty() && code == 0) {
    const QString option = args.takeFirst();
    auto value = [&]() -> QString {
      if (args.isEmpty()) {
        // The option's branch still goes on with the empty text; the loop ends after it.
        code = 2;
        return QString();
      }
      return args.takeFirst();
    };
    if (option == "--all") {
      op = QVExploreSearchNode::kOpAll;
    } else if (option == "--any") {
      op = QVExploreSearchNode::kOpAny;
    } else if (option == "--none") {
      op = QVExploreSearchNode::kOpNone;
    } else if (option == "--where") {
      auto* leaf = new QVExploreSearchNode();
      // Listed before its text is read, so that the node of a bad criterion is released with the
      // others.
      leaves.append(leaf);
      if (!OrganiseCriterion(value(), &leaf->leftParams())) code = 2;
    } else if (option == "--node") {
      QByteArray bytes;
      // Reads at most 16 MiB. A file that cannot be read leaves the loop, not the function,
      // because the nodes made so far still have to be released.
      if (QVQtRegularFile::read(value(), 16 * 1024 * 1024, &bytes) != 0) {
        code = 1016;
        break;
      }
      // A second --node replaces the first. The new node is kept even when its JSON is refused, so
      // that it goes away with the tree below.
      if (loaded) loaded->Release();
      loaded = new QVExploreSearchNode();
      const int rc = loaded->loadJson(bytes);
      if (rc != 0) code = rc;
    } else if (option == "--in") {
      QVExploreKey key;
      const int rc = service->keyFromPath(QVQtPath(OrganiseAbsolute(value()), true), &key);
      if (rc != 0) code = rc;
      restriction.setParent(key);
      // The folder is searched with its subfolders, and its key also becomes the container of the
      // sort order.
      restriction.setRecursive(true);
      sort->setContainerKey(key);
    } else if (option == "--types") {
      QSet<int32_t> types;
      for (const QString& t : value().split(QLatin1Char(',')))
        types.insert(t == "photo" ? 2 : t == "version" ? 6 : t == "video" ? 7 : t.toInt());
      restriction.setTypes(types);
    } else if (option == "--sort") {
      static const QStringList kSorts{"name", "capture", "edit", "rating", "type", "size", "custom"};
      // Runs in step with kSorts: "capture" at place 1 is sort type 3. A new name needs its number
      // at the same place.
      static const int kTypes[] = {4, 3, 12, 7, 6, 5, 8};
      const qsizetype at = kSorts.indexOf(value());
      if (at < 0) code = 2;
      else sort->setSortType(kTypes[at]);
    } else if (option == "--desc") {
      sort->setAscending(false);
    } else if (option == "--group-raw-jpg") {
      restriction.setGroupRawPlusJpg(true);
    } else if (option == "--limit") {
      bool ok = false;
      out->limit = value().toInt(&ok);
      // 0 is allowed and prints just the line with the count.
      if (!ok || out->limit < 0) code = 2;
    } else if (option == "--ids") {
      out->paths = false;
    } else if (option == "--paths") {
      out->paths = true;
    } else {
      code = 2;
    }
  }
  // More criteria than a search takes are refused before any tree is made of them.
  if (leaves.size() > QVExploreSearchNode::kMaxCriteria) {
    // These nodes will not become part of a tree, so they are released one by one; the emptied
    // list makes the joining below do nothing. An error found earlier is kept in preference to
    // 1005.
    for (QVExploreSearchNode* leaf : leaves) leaf->Release();
    leaves.clear();
    if (code == 0) code = 1005;
  }
  // The criteria: one node per --where joined by the operation (none: none of any of them).
  QVExploreSearchNode* criteria = nullptr;
  // Built from the last criterion to the first, which keeps their order: a, b and c with --any
  // become any(a, any(b, c)). The tree gets one level deeper with each criterion.
  for (qsizetype k = leaves.size() - 1; k >= 0; --k)
    criteria = criteria ? OrganiseJoin(op == QVExploreSearchNode::kOpNone ? QVExploreSearchNode::kOpAny : op,
                                       leaves[k], criteria)
                        : leaves[k];
  // --none is applied once, around criteria joined by "any": none(any(a, any(b, c))). Used at each
  // join it would give none(a, none(b, c)), which accepts an item that matches b. A single
  // criterion is wrapped in the same way, with no right node.
  if (criteria && op == QVExploreSearchNode::kOpNone) criteria = OrganiseJoin(op, criteria, nullptr);
  // A search loaded from a file must hold together with the criteria, whichever operation was
  // chosen for them.
  if (loaded) criteria = criteria ? OrganiseJoin(QVExploreSearchNode::kOpAll, loaded, criteria) : loaded;
  auto* root = new QVExploreSearchNode();
  root->setOperation(QVExploreSearchNode::kOpAll);
  // The root demands both its own restriction and the criteria below it. With neither --where nor
  // --node the left node is null and the restriction alone decides.
  root->setLeftParams(restriction);
  root->setLeftNode(criteria);
  if (criteria) criteria->Release();
  root->setGroupRawPlusJpg(restriction.groupRawPlusJpg());
  // The bounds are checked on the finished tree, unless an earlier error is already known.
  if (code == 0) code = root->checkBounds();
  if (code != 0) {
    // The root holds the last reference to the nodes below it, so this gives back the whole tree,
    // including leaves from a command line that failed.
    root->Release();
    sort->Release();
    return code;
  }
  out->node = root;
  out->sort = sort;
  return 0;
}

int OrganisePrintView(QVExploreService* service, QVExploreResultView* view, qint64 ms, int limit, bool paths) {
  // The count is that of the whole result, even when --limit prints fewer rows. The view stays the
  // caller's to release.
  OrganisePrint(QJsonObject{{"count", view->count()}, {"ms", double(ms)}});
  const int shown = limit < 0 ? view->count() : std::min(limit, view->count());
  for (int k = 0; k < shown; ++k) {
    const QVExploreKey key = view->keyAt(k);
    if (paths) {
      QVQtPath path;
      service->pathFromKey(key, &path);
      // encodeName turns the path into the bytes the file system uses, so the output can be passed
      // on as a file name.
      std::printf("%s\n", QFile::encodeName(path.path()).constData());
    } else {
      std::printf("%lld\n", qlonglong(key.identifier()));
    }
  }
  std::fflush(stdout);
  return 0;
}

int OrganiseKeysOf(QVExploreService* service, const QStringList& paths, QList<QVExploreKey>* keys) {
  for (const QString& path : paths) {
    QVExploreKey key;
    const int rc = service->keyFromPath(QVQtPath(OrganiseAbsolute(path)), &key);
    // Stops at the first path that fails; keys found before it stay in the list, so callers must
    // look at the result before they store anything.
    if (rc != 0) return rc;
    keys->append(key);
  }
  return 0;
}

// The first album of that name (null when none), one reference.
QVExploreAlbum* OrganiseAlbum(QVExploreService* service, const QString& name) {
  QList<QVExploreKey> albums;
  // A list that cannot be read also gives null, which the callers cannot tell from a name that is
  // not there.
  if (service->getAllAlbums(&albums) != 0) return nullptr;
  for (const QVExploreKey& key : albums) {
    QVExploreBaseItem* item = nullptr;
    // An album that cannot be read is passed over, and the search goes on with the next.
    if (service->readAlbumCopy(key, &item) != 0 || !item) continue;
    // The reference from readAlbumCopy goes to the caller here; albums with another name are
    // released at once.
    if (item->name() == name) return static_cast<QVExploreAlbum*>(item);
    item->Release();
  }
  return nullptr;
}

int OrganiseSearch(QVExploreService* service, const QStringList& args) {
  OrganiseQuery query;
  const int rc = OrganiseParse(service, args, &query);
  // 2 is set apart from the service's error numbers: it prints the usage and does not appear as a
  // JSON error.
  if (rc == 2) return OrganiseUsage();
  if (rc != 0) return OrganiseFail(rc);
  QElapsedTimer timer;
  // Times the search alone, without reading the options or printing the rows.
  timer.start();
  QVExploreResultView* view = nullptr;
  const int found = service->searchAdvancedSync(query.node, query.sort, &view);
  const qint64 ms = timer.elapsed();
  query.node->Release();
  query.sort->Release();
  if (found != 0) {
    if (view) view->Release();
    return OrganiseFail(found);
  }
  OrganisePrintView(service, view, ms, query.limit, query.paths);
  view->Release();
  return 0;
}

int OrganiseKeyword(QVExploreService* service, QStringList args) {
  // Four arguments at least, so there is one path or more: "add --keyword sky a.jpg".
  if (args.size() < 4 || args[1] != "--keyword") return OrganiseUsage();
  const QString what = args.takeFirst();
  args.takeFirst();
  const QString keyword = args.takeFirst();
  QList<QVExploreKey> keys;
  // All paths are resolved before the service is asked to change anything, so one unknown path
  // leaves every photo as it was.
  int rc = OrganiseKeysOf(service, args, &keys);
  if (rc == 0) {
    if (what == "add")
      rc = service->addKeyword(keys, keyword, QStringLiteral("qvcatalog"));
    else if (what == "remove")
      rc = service->removeKeyword(keys, keyword, QStringLiteral("qvcatalog"));
    else
      return OrganiseUsage();
  }
  return rc == 0 ? 0 : OrganiseFail(rc);
}

int OrganiseKeywords(QVExploreService* service) {
  // The copy comes with a reference that is released after the listing; without a model the
  // command ends with 1063.
  QVExploreHierarchicalKeywordsModel* model = service->metadataModel()->getHierarchicalKeywordsModelCopy();
  if (!model) return OrganiseFail(1063);
  for (const QString& keyword : model->keywords())
    OrganisePrint(QJsonObject{{"keyword", keyword}, {"count", model->count(keyword)}, {"total", model->totalCount(keyword)}});
  model->Release();
  return 0;
}

int OrganiseAlbums(QVExploreService* service, QStringList args) {
  if (args.size() < 2) return OrganiseUsage();
  const QString what = args.takeFirst();
  const QString name = args.takeFirst();
  // Looked up for each subcommand: "create" fails with 1005 when the name is taken, the others
  // with 1016 when it is missing.
  QVExploreAlbum* album = OrganiseAlbum(service, name);
  if (what == "create") {
    if (album) {
      album->Release();
      return OrganiseFail(1005);
    }
    album = new QVExploreAlbum();
    album->setName(name);
  } else if (!album) {
    return OrganiseFail(1016);
  }
  int rc = 0;
  if (what == "list") {
    QVExploreSearchNode* node = new QVExploreSearchNode();
    // The album's content is found by an ordinary search restricted to its key, with no sort order
    // given.
    node->setAlbum(album->key());
    QVExploreResultView* view = nullptr;
    QElapsedTimer timer;
    timer.start();
    rc = service->searchAdvancedSync(node, nullptr, &view);
    node->Release();
    if (rc == 0) OrganisePrintView(service, view, timer.elapsed(), -1, args.contains("--paths"));
    if (view) view->Release();
  } else {
    QList<QVExploreKey> keys;
    // When a path fails, the keys before it are still put into this album object, but the update
    // below is skipped and nothing is stored. "create" takes paths too and stores the new album
    // already filled.
    rc = OrganiseKeysOf(service, args, &keys);
    for (const QVExploreKey& key : keys) {
      if (what == "remove")
        album->removeItem(key);
      else
        album->addItem(key);
    }
    if (rc == 0) rc = service->update(album, 0, QStringLiteral("qvcatalog"));
    // The key is read after the update has stored the album.
    if (rc == 0 && what == "create") OrganisePrint(QJsonObject{{"album", album->key().show()}});
  }
  // Reached by listing and changing alike, so the one reference from OrganiseAlbum or new is given
  // back here.
  album->Release();
  return rc == 0 ? 0 : OrganiseFail(rc);
}

int OrganiseSmart(QVExploreService* service, QStringList args) {
  if (args.size() < 2) return OrganiseUsage();
  const QString what = args.takeFirst();
  const QString name = args.takeFirst();
  if (what == "create") {
    OrganiseQuery query;
    // Takes the same options as "search". What --in and --types ask for is part of the node and is
    // stored with it; the sort order, --limit and --paths are not.
    const int rc = OrganiseParse(service, args, &query);
    if (rc == 2) return OrganiseUsage();
    if (rc != 0) return OrganiseFail(rc);
    auto* smart = new QVExploreSmartAlbum2();
    smart->setName(name);
    // Set before the node is handed to the smart album, so that it is stored with this kind.
    query.node->setKind(QVExploreSearchNode::kKindDialogSmartAlbum);
    smart->setSearchNode(query.node);
    const int stored = service->update(smart, 0, QStringLiteral("qvcatalog"));
    if (stored == 0) OrganisePrint(QJsonObject{{"smart", smart->key().show()}});
    smart->Release();
    query.node->Release();
    query.sort->Release();
    return stored == 0 ? 0 : OrganiseFail(stored);
  }
  if (what != "list") return OrganiseUsage();
  QVExploreBaseItem* smart = nullptr;
  int rc = service->getSmartAlbumByNameCopy(name, &smart);
  if (rc != 0) return OrganiseFail(rc);
  // The call can succeed without finding the name; that is reported as 1016, like a missing album.
  if (!smart) return OrganiseFail(1016);
  QElapsedTimer timer;
  timer.start();
  QVExploreResultView* view = nullptr;
  // Needs just the key, so the smart album is released straight after. The null stands where a
  // sort order could be given.
  rc = service->listSmartAlbum(smart->key(), nullptr, &view);
  smart->Release();
  if (rc != 0) return OrganiseFail(rc);
  OrganisePrintView(service, view, timer.elapsed(), -1, args.contains("--paths"));
  view->Release();
  return 0;
}

int OrganiseVersion(QVExploreService* service, const QStringList& args) {
  if (args.size() != 2 || args[0] != "create") return OrganiseUsage();
  QVExploreKey key;
  int rc = service->keyFromPath(QVQtPath(OrganiseAbsolute(args[1])), &key);
  QString guid;
  // The version refers to its original by this identifier, not by the key, so the path is turned
  // into a key first and the key into the identifier. An error in either step ends the command
  // before a version is made.
  if (rc == 0) rc = service->guidForKey(key, &guid);
  if (rc != 0) return OrganiseFail(rc);
  auto* version = new QVExploreVersion();
  version->setOriginal(guid);
  rc = service->update(version, 0, QStringLiteral("qvcatalog"));
  if (rc == 0) OrganisePrint(QJsonObject{{"version", version->key().show()}});
  version->Release();
  return rc == 0 ? 0 : OrganiseFail(rc);
}

}  // namespace

bool RunOrganise(QVExploreService* service, const QString& command, QStringList args, int* outCode) {
  // True means that the command was one of these, even if it failed; its exit code is then in
  // outCode. For an unknown command outCode is left untouched and the caller can look elsewhere.
  if (command == "search")
    *outCode = OrganiseSearch(service, args);
  else if (command == "keyword")
    *outCode = OrganiseKeyword(service, args);
  else if (command == "keywords")
    *outCode = OrganiseKeywords(service);
  else if (command == "album")
    *outCode = OrganiseAlbums(service, args);
  else if (command == "smart")
    *outCode = OrganiseSmart(service, args);
  else if (command == "version")
    *outCode = OrganiseVersion(service, args);
  else
    return false;
  return true;
}
