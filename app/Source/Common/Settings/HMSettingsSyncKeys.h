// The key tables of the cloud sync and keyword-AI preferences: direct keys that the sync
// configuration, the keyword-AI scan and the frameworks' adapter read at each call.
#pragma once

// Direct rows as in HMSettingsToolKeys.h. A first-run value above 0 means the sync set-up is due.
#define HM_SETTINGS_SYNC_DIRECT_KEYS(X)                                                                          \
  X(Int, getDevivIzuvaraFirstRun, setDevivIzuvaraFirstRun, "DevivIzuvaraFirstRun", 1)                            \
  X(String, getDevivIzuvaraUserID, setDevivIzuvaraUserID, "DevivIzuvaraUserID", QString())                       \
  X(String, getDevivIzuvaraLastCheckIndex, setDevivIzuvaraLastCheckIndex, "DevivIzuvaraLastCheckIdx", QString()) \
  X(DateTime, getDevivIzuvaraLastCheckTimestamp, setDevivIzuvaraLastCheckTimestamp, "DevivIzuvaraLastCheckTS",   \
    QDateTime())                                                                                                 \
  X(Bool, getDevivIzuvaraSyncPairs, setDevivIzuvaraSyncPairs, "DevivIzuvaraSyncPairs", false)                    \
  X(Bool, getDevivIzuvaraSyncPresets, setDevivIzuvaraSyncPresets, "DevivIzuvaraSyncPresets", true)               \
  X(Bool, getDevivIzuvaraBlockAI, setDevivIzuvaraBlockAI, "DevivIzuvaraNoAI", false)

// The keyword-AI scan's options. The scan of a photo reads some of them on worker threads:
// each getter is one read of the store, which serialises its own calls.
#define HM_SETTINGS_KEYWORD_AI_DIRECT_KEYS(X)                                                                \
  X(Bool, getEnableKeywordAI, setEnableKeywordAI, "EnableKeywordAI", true)                                   \
  X(Bool, getKeywordAI_UseGPS, setKeywordAI_UseGPS, "KeywordAI_UseGPS", true)                                \
  X(Bool, getKeywordAI_AddSeasons, setKeywordAI_AddSeasons, "KeywordAI_AddSeasons", true)                    \
  X(String, getKeywordAI_HomeHemisphere, setKeywordAI_HomeHemisphere, "KeywordAI_HomeHemisphere", QString()) \
  X(Bool, getKeywordAI_ScanPhotographicProperties, setKeywordAI_ScanPhotographicProperties,                  \
    "KeywordAI_ScanPhotographicProperties", true)                                                            \
  X(Bool, getKeywordAI_ScanFaces, setKeywordAI_ScanFaces, "KeywordAI_ScanFaces", true)                       \
  X(Bool, getKeywordAI_ScanHistogramProperties, setKeywordAI_ScanHistogramProperties,                        \
    "KeywordAI_ScanHistogramProperties", true)                                                               \
  X(Bool, getKeywordAI_ScanObjects, setKeywordAI_ScanObjects, "KeywordAI_ScanObjects", true)                 \
  X(Bool, getKeywordAI_EstimateAge, setKeywordAI_EstimateAge, "KeywordAI_EstimateAge", true)                 \
  X(Bool, getKeywordAI_EstimateGender, setKeywordAI_EstimateGender, "KeywordAI_EstimateGender", false)       \
  X(Bool, getKeywordAI_ScanFolderNames, setKeywordAI_ScanFolderNames, "KeywordAI_ScanFolderNames", true)     \
  X(Bool, getKeywordAI_AddRelatedTerms, setKeywordAI_AddRelatedTerms, "KeywordAI_AddRelatedTerms", true)     \
  X(Bool, getKeywordAI_AddResultsToStandardKeywords, setKeywordAI_AddResultsToStandardKeywords,              \
    "KeywordAI_AddResultsToStandardKeywords", false)
