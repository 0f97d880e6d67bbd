// The in-memory analytics client.
#include "QVAnalyticsClient.h"

#include <QMutex>
#include <QMutexLocker>

// Callers hold only a pointer to this. The lock guards the counts, and the client must outlive
// each call made with it.
struct QVAnalyticsClient {
  QMutex lock;
  QVAnalyticsCounts counts;
};

namespace {

// The answer belongs to no client: one set here serves them all, under its own lock.
QMutex gAnalyticsAnswerLock;
std::function<QVAnalyticsPrivacyState()> gAnalyticsAnswer;

// Runs the change under the client's lock, or does nothing for a null client. The lock isn't
// recursive, so a change must not call back into the same client.
template <typename Change>
void AnalyticsChange(QVAnalyticsRef client, Change change) {
  if (!client) return;
  QMutexLocker lock(&client->lock);
  change(client->counts);
}

}  // namespace

QVAnalyticsRef QVAnalyticsCreate(const void*, unsigned long long) { return new QVAnalyticsClient; }

void QVAnalyticsRelease(QVAnalyticsRef client) { delete client; }

int QVAnalyticsStartup(QVAnalyticsRef client, const QString&, int, int) {
  AnalyticsChange(client, [](QVAnalyticsCounts& counts) {
    ++counts.startups;
    counts.running = true;
  });
  return 0;
}

void QVAnalyticsShutdown(QVAnalyticsRef client) {
  AnalyticsChange(client, [](QVAnalyticsCounts& counts) {
    ++counts.shutdowns;
    counts.running = false;
  });
}

void QVAnalyticsTrackFeature(QVAnalyticsRef client, const QString& feature) {
  AnalyticsChange(client, [&](QVAnalyticsCounts& counts) { ++counts.features[feature]; });
}

void QVAnalyticsTrackFeatureOncePerRun(QVAnalyticsRef client, const QString& feature) {
  // Set rather than incremented, so a second report in the same run still leaves 1.
  AnalyticsChange(client, [&](QVAnalyticsCounts& counts) { counts.features[feature] = 1; });
}

void QVAnalyticsTrackFeatureStart(QVAnalyticsRef client, const QString& feature) {
  AnalyticsChange(client, [&](QVAnalyticsCounts& counts) { ++counts.timedStarts[feature]; });
}

void QVAnalyticsTrackFeatureStop(QVAnalyticsRef client, const QString& feature) {
  AnalyticsChange(client, [&](QVAnalyticsCounts& counts) { ++counts.timedStops[feature]; });
}

void QVAnalyticsTrackFeatureValue(QVAnalyticsRef client, const QString& feature, long value) {
  AnalyticsChange(client, [&](QVAnalyticsCounts& counts) { counts.values[feature] = value; });
}

QVAnalyticsPrivacyState QVAnalyticsQueryUserPrivacy(QVAnalyticsRef client) {
  AnalyticsChange(client, [](QVAnalyticsCounts& counts) { ++counts.questions; });
  // The answer is copied under the lock and called after its release, so it may itself set a new
  // answer without a deadlock. A null client still gets an answer, only uncounted.
  std::function<QVAnalyticsPrivacyState()> answer;
  {
    QMutexLocker lock(&gAnalyticsAnswerLock);
    answer = gAnalyticsAnswer;
  }
  return answer ? answer() : kQVAnalyticsPrivacyDecline;
}

void QVAnalyticsSetPrivacyAnswer(std::function<QVAnalyticsPrivacyState()> answer) {
  QMutexLocker lock(&gAnalyticsAnswerLock);
  gAnalyticsAnswer = std::move(answer);
}

// Returns a snapshot that later tracking doesn't change; a null client gives zero counts.
QVAnalyticsCounts QVAnalyticsGetCounts(QVAnalyticsRef client) {
  if (!client) return {};
  QMutexLocker lock(&client->lock);
  return client->counts;
}
