// The usage-analytics client as the application drives it: started and stopped, asked for the
// user's choice, given the features used. Nothing is sent anywhere: the client counts what it is
// given, in memory, so the application's life cycle can be checked.
#pragma once

#include <QMap>
#include <QString>

#include <functional>

// The user's choice: 0 agreed to share usage data, 1 declined, 2 not asked yet.
enum QVAnalyticsPrivacyState : int {
  kQVAnalyticsPrivacyShare = 0,
  kQVAnalyticsPrivacyDecline = 1,
  kQVAnalyticsPrivacyNotAsked = 2
};

typedef struct QVAnalyticsClient* QVAnalyticsRef;

// A client for the owner's window (its native id); released with QVAnalyticsRelease.
QVAnalyticsRef QVAnalyticsCreate(const void* owner, unsigned long long windowID);
void QVAnalyticsRelease(QVAnalyticsRef client);
// Starts and stops it (counted); 0.
int QVAnalyticsStartup(QVAnalyticsRef client, const QString& productKey, int mode, int editionType);
void QVAnalyticsShutdown(QVAnalyticsRef client);
// Features, counted by name (a timed use counts its start and its stop; a value is kept last).
void QVAnalyticsTrackFeature(QVAnalyticsRef client, const QString& feature);
void QVAnalyticsTrackFeatureOncePerRun(QVAnalyticsRef client, const QString& feature);
void QVAnalyticsTrackFeatureStart(QVAnalyticsRef client, const QString& feature);
void QVAnalyticsTrackFeatureStop(QVAnalyticsRef client, const QString& feature);
void QVAnalyticsTrackFeatureValue(QVAnalyticsRef client, const QString& feature, long value);
// Asks the user whether usage data may be shared. There is no question to show: the answer is
// the test's (QVAnalyticsSetPrivacyAnswer), else "declined".
QVAnalyticsPrivacyState QVAnalyticsQueryUserPrivacy(QVAnalyticsRef client);
void QVAnalyticsSetPrivacyAnswer(std::function<QVAnalyticsPrivacyState()> answer);

// What a client was given.
struct QVAnalyticsCounts {
  int startups = 0;
  int shutdowns = 0;
  int questions = 0;
  bool running = false;
  QMap<QString, int> features;     // uses by name (once-per-run features at most once)
  QMap<QString, int> timedStarts;  // starts of timed uses
  QMap<QString, int> timedStops;   // their stops
  QMap<QString, long> values;      // the last value of each valued feature
};
QVAnalyticsCounts QVAnalyticsGetCounts(QVAnalyticsRef client);
