// One auto-mark rule of Find similar: which criterion chooses the keeper of a group of
// look-alike photos and which photo it prefers; the rule vocabulary, the default list and JSON.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

class HMAutoMarkRule {
 public:
  enum RuleType : int32_t {
    Unknown = 0,
    FileType = 1,
    Edited = 2,
    ImageDimensions = 4,
    FileSize = 5,
    Rating = 6,
    Likes = 7,
    ModificationDate = 8,
    Published = 9,
    Label = 10,
    Location = 11
  };
  enum RuleAction : int32_t {
    PreferRaw = 1,
    PreferQVPhoto = 2,
    PreferJpg = 3,
    PreferPsd = 4,
    PreferEdited = 5,
    PreferUnedited = 6,
    PreferOriginal = 7,
    PreferLatest = 8,
    PreferLargest = 9,
    PreferMoreStars = 10,
    PreferLiked = 11,
    PreferLikedAndUnmarked = 12,
    PreferOldest = 13,
    PreferPublished = 14,
    PreferLabeled = 15,
    PreferRed = 16,
    PreferGreen = 17,
    PreferYellow = 18,
    PreferBlue = 19,
    PreferPurple = 20,
    PreferLocationMetadata = 21,
    PreferTiff = 22
  };

  HMAutoMarkRule() = default;
  HMAutoMarkRule(int32_t priority, RuleType type, bool enabled, RuleAction action)
      : priority(priority), type(type), enabled(enabled), action(action) {}

  // The actions a type offers, in the order they are offered; empty for a type without any.
  static QList<RuleAction> possibleActions(RuleType type);
  // Display names, translated when asked; empty for a value without a name.
  static QString ruleName(RuleType type);
  QString ruleName() const { return ruleName(type); }
  static QString actionName(RuleAction action);
  QString actionName() const { return actionName(action); }
  // The text through the installed translators; an empty text stays empty.
  static QString translate(const QString& text);
  // The ten default rules, all enabled, priorities 1 to 10.
  static std::vector<HMAutoMarkRule> defaultRules();

  QJsonObject toJson() const;
  // Sets all four fields (a missing or mistyped member gives 0, or false for "enabled");
  // true when the type read is not 0. Values outside the vocabulary are kept as they are.
  bool fromJson(const QJsonObject& object);

  bool operator==(const HMAutoMarkRule& other) const {
    return type == other.type && action == other.action && enabled == other.enabled && priority == other.priority;
  }
  bool operator!=(const HMAutoMarkRule& other) const { return !(*this == other); }

  int32_t priority = 0;
  RuleType type = Unknown;
  bool enabled = true;
  RuleAction action = RuleAction(0);
};
