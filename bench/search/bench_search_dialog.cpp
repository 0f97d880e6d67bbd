// Times the search window's live count over a generated catalogue: for each set of rules, from
// the settled definition to the count shown (the count's own thread, then the main thread).
// Usage: bench_search_dialog DATASTORE [ROUNDS]   (DATASTORE as qvcatalog gen made it)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BRFilterSearchCriteriaEditor.h"
#include "BRSearchDlg.h"
#include "BRSearchVocabulary.h"
#include "GeneratedCatalogue.h"
#include "QVExploreSearchTypes.h"

namespace {

struct Rule {
  int32_t field, op;
  const char* value;
};

struct Case {
  const char* name;  // as dialog.sh names the same query for the sqlite3 shell
  int32_t match;     // 1 all, 2 any
  std::vector<Rule> rules;
};

// The count the window shows for its definition now, and the milliseconds until it did.
int TimedCount(BRSearchDlg* dialog, qint64* ms) {
  int count = -2;
  QEventLoop loop;
  QObject::connect(dialog, &BRSearchDlg::countSettled, &loop, [&](int n) {
    count = n;
    loop.quit();
  });
  QTimer::singleShot(300000, &loop, &QEventLoop::quit);
  QElapsedTimer clock;
  clock.start();
  dialog->emitCriteriaUpdate();
  if (count == -2) loop.exec();
  *ms = clock.elapsed();
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace QVExploreSearch;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_search_dialog DATASTORE [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  if (!benchcommon::OpenGeneratedCatalogue(argv[1])) return 1;
  BRSearchDlg::initialize(nullptr, nullptr);
  BRSearchDlg* dialog = BRSearchDlg::sharedInstance();
  const Case cases[] = {
      {"rating", 1, {{kFieldRating, kSearchOpGreaterThanOrEqual, "4"}}},
      {"iso", 1, {{kFieldISO, kSearchOpGreaterThan, "800"}}},
      {"rating_and_iso", 1, {{kFieldRating, kSearchOpGreaterThanOrEqual, "4"}, {kFieldISO, kSearchOpGreaterThan, "800"}}},
      {"rating_or_iso", 2, {{kFieldRating, kSearchOpGreaterThanOrEqual, "4"}, {kFieldISO, kSearchOpGreaterThan, "800"}}},
  };
  for (const Case& c : cases) {
    dialog->reset(false);
    if (!dialog->setSource(BRSearchDlg::kCatalogedFolders)) {
      std::fprintf(stderr, "no catalogued folders to search\n");
      return 1;
    }
    for (const Rule& r : c.rules) dialog->addCriteriaEditor(r.field, r.op)->setValue(QString::fromUtf8(r.value));
    dialog->setMatchType(c.match);
    std::vector<qint64> times;
    int count = -1;
    for (int round = 0; round < rounds; ++round) {
      qint64 ms = 0;
      count = TimedCount(dialog, &ms);
      times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: %d photos, count %lld ms (median of %d, %lld to %lld)\n", c.name, count,
                (long long)times[times.size() / 2], rounds, (long long)times.front(), (long long)times.back());
  }
  BRSearchDlg::shutdownForTesting();
  return 0;
}
