// The metadata field model: one entry per name and namespace, typed values and their
// display text, lists, promotion to Global, copies of entries and of the model, the
// ordered keys and the field listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MetaDataModel.h"
#include "MetaDataNameSpaces.h"

using namespace metans;

namespace {

// The string is only borrowed here, unlike in Shown below, so getters that lend their value can be
// passed straight in.
std::string Text(CFStringRef s) {
  if (!s) return "<none>";
  char buffer[1024];
  // The conversion fails when the text and its terminator don't fit into 1024 bytes, and the
  // marker then shows up in the failed comparison.
  return CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "<unconvertible>";
}

// The display text of an entry, released.
std::string Shown(const MetaDataEntry& entry, int32_t flags) {
  // ShowCopy hands over a reference, or null when there is nothing to show. The check before the
  // release is needed because CFRelease must not be given null.
  CFStringRef s = entry.ShowCopy(flags);
  std::string text = Text(s);
  if (s) CFRelease(s);
  return text;
}

// Owns the one reference a new model starts with and gives it back at the end of the test, also
// when an ASSERT leaves early. Don't copy it: both copies would release the same reference.
struct Model {
  Model() : model(new MetaDataModel) {}
  ~Model() { model->Release(); }
  MetaDataModel* operator->() const { return model; }
  MetaDataModel* model;
};

TEST(MetaDataModel, OneEntryPerNameAndNameSpace) {
  Model m;
  m->SetValueString(kEXIF, CFSTR("Make"), CFSTR("NIKON CORPORATION"));
  m->SetValueString(kGlobal, CFSTR("Make"), CFSTR("Nikon"));
  // Writing to a name and namespace already present replaces the value, so three writes leave two
  // entries, one for EXIF and one for Global.
  m->SetValueString(kEXIF, CFSTR("Make"), CFSTR("NIKON"));
  EXPECT_EQ(m->GetCount(), 2u);
  EXPECT_TRUE(m->HasNameSpaceTags(kEXIF));
  EXPECT_FALSE(m->HasNameSpaceTags(kQVMetaDataNameSpaceIPTC));
  EXPECT_EQ(Text(m->GetValueString(kEXIF, CFSTR("Make"))), "NIKON");
  EXPECT_EQ(Text(m->GetValueString(kGlobal, CFSTR("Make"))), "Nikon");

  m->SetValueString(kEXIF, CFSTR("Artist"), nullptr);
  // The entry and its value are separate matters: the entry is there, but it holds nothing. The
  // ASSERT protects the pointer used on the next line.
  ASSERT_TRUE(m->EntryExist(kEXIF, CFSTR("Artist")));
  EXPECT_FALSE(m->FindEntry(kEXIF, CFSTR("Artist"))->ValueExists()) << "a null string is absent";

  auto* other = new MetaDataEntry(CFSTR("Make"), kEXIF);
  EXPECT_EQ(m->AddEntry(other), m->FindEntry(kEXIF, CFSTR("Make"))) << "a key collision keeps the entry there";
  // On a collision the model takes no reference to the rejected entry. The count stays 1 and the
  // caller still has to release it.
  EXPECT_EQ(other->RefCount(), 1);
  other->Release();
  m->RemoveEntry(kEXIF, CFSTR("Make"));
  EXPECT_FALSE(m->EntryExist(kEXIF, CFSTR("Make")));
  m->RemoveEntry(kEXIF, CFSTR("Make"));  // nothing when absent
}

TEST(MetaDataModel, GettersAnswerWhetherTheEntryExists) {
  Model m;
  // The start values are ones no getter here would produce, so they show whether a failed read
  // wrote to the output.
  int32_t value = 77;
  float number = 7.5f;
  QVRational rational{3, 4};
  EXPECT_FALSE(m->GetValueInt32(kEXIF, CFSTR("ISO"), &value));
  EXPECT_EQ(value, 77) << "left as it was";
  EXPECT_FALSE(m->GetValueFloat(kEXIF, CFSTR("ISO"), &number));
  EXPECT_EQ(number, 7.5f);
  EXPECT_FALSE(m->GetValueRational(kEXIF, CFSTR("ExposureTime"), &rational));
  // The rational getter differs from the other two: it clears the output before it looks for the
  // entry, so the caller's 3/4 is lost even though the answer is false.
  EXPECT_EQ(rational.numerator, 0) << "zeroed first";
  // The fraction is stored as given and not reduced: the denominator read back is 1250, not 125.
  m->SetValueRational(kEXIF, CFSTR("ExposureTime"), QVRational{10, 1250});
  m->SetValueInt32(kEXIF, CFSTR("ISO"), 200);
  EXPECT_TRUE(m->GetValueRational(kEXIF, CFSTR("ExposureTime"), &rational));
  EXPECT_EQ(rational.denominator, 1250);
  EXPECT_TRUE(m->GetValueInt32(kEXIF, CFSTR("ISO"), &value));
  EXPECT_EQ(value, 200);
  // A true answer means that the entry exists, not that it holds an integer. A caller who needs
  // the right type has to check the kind first.
  EXPECT_TRUE(m->GetValueInt32(kEXIF, CFSTR("ExposureTime"), &value)) << "reads its own member whatever the kind";
}

TEST(MetaDataModel, DisplayTextOfEachKind) {
  QVDateComponents components{2024, 7, 3, 9, 5, 0, 0, 0, 0};
  QVDateRef date = nullptr;
  ASSERT_EQ(QVDateCreate(&components, &date), 0);
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("abc"), 3);
  struct Case {
    const char* what;
    // Some setters capture the date or the data, so a plain function pointer would not do here.
    std::function<void(MetaDataEntry&)> set;
    // For lists the flags choose the layout: 1 joins with a blank, 3 with "; ", 2 numbers the
    // items without a separator, and 0 gives an empty text. A float has no text of its own: flag 2
    // gives "Unknown Type" and flag 0 gives null.
    int32_t flags;
    std::string text;
  } cases[] = {
      {"rational",
       [](MetaDataEntry& e) {
         // Shown as numerator and denominator, without reducing or dividing.
         e.SetRational({3, 1000});
       },
       0, "3/1000"},
      {"date", [date](MetaDataEntry& e) { e.SetDate(date); }, 0, "2024:7:3 9:5:0"},
      {"no date", [](MetaDataEntry& e) { e.SetDate(nullptr); }, 0, "Date: NULL."},
      {"string", [](MetaDataEntry& e) { e.SetString(CFSTR("Nikon")); }, 0, "Nikon"},
      {"no string", [](MetaDataEntry& e) { e.SetString(nullptr); }, 0, "<none>"},
      {"integer", [](MetaDataEntry& e) { e.SetInt32(-5); }, 0, "-5"},
      {"unsigned kind", [](MetaDataEntry& e) { e.SetInteger(-1, 8); }, 0, "4294967295"},
      {"GPS",
       [](MetaDataEntry& e) {
         // Degrees, minutes and seconds become decimal degrees: 10 + 30/60 + 36/3600 = 10.51,
         // shown with six decimals.
         e.SetGPSCoordinate({{10, 1}, {30, 1}, {36, 1}});
       },
       0, "10.510000"},
      {"data", [data](MetaDataEntry& e) { e.SetData(data); }, 0, "Data [size = 3]"},
      {"no data", [](MetaDataEntry& e) { e.SetData(nullptr); }, 0, "Data: NULL."},
      {"float, flag 2", [](MetaDataEntry& e) { e.SetFloat(1.5f); }, 2, "Unknown Type"},
      {"float", [](MetaDataEntry& e) { e.SetFloat(1.5f); }, 0, "<none>"},
      {"list, flag 1", [](MetaDataEntry& e) { e.AddListItem(CFSTR("a")), e.AddListItem(CFSTR("b")); }, 1, "a b"},
      {"list, flag 3", [](MetaDataEntry& e) { e.AddListItem(CFSTR("a")), e.AddListItem(CFSTR("b")); }, 3, "a; b"},
      {"list, flag 2", [](MetaDataEntry& e) { e.AddListItem(CFSTR("a")), e.AddListItem(CFSTR("b")); }, 2, "(0) a(1) b"},
      {"list, other flag", [](MetaDataEntry& e) { e.AddListItem(CFSTR("a")); }, 0, ""},
  };
  for (const Case& c : cases) {
    // A fresh entry for each case, so neither a kind nor a value is carried over from the one
    // before.
    MetaDataEntry entry(CFSTR("Field"), kEXIF);
    c.set(entry);
    // Setting null counts as a change as well.
    EXPECT_TRUE(entry.GetChanged()) << c.what;
    EXPECT_EQ(Shown(entry, c.flags), c.text) << c.what;
  }
  // The lambdas hold bare references, so the data and the date may be released only after the last
  // case has run.
  CFRelease(data);
  QVDateRelease(date);
}

TEST(MetaDataModel, ListsOfStrings) {
  MetaDataEntry entry(CFSTR("Keywords"), kQVMetaDataNameSpaceIPTC);
  EXPECT_EQ(entry.GetListCount(), 0);
  entry.AddListItem(CFSTR("sea"));
  entry.AddListItem("Sky", kCFStringEncodingUTF8);
  entry.AddListItem(CFSTR("sea"));
  // Adding an item is what makes the entry a list; no separate call sets the kind.
  EXPECT_EQ(entry.GetKind(), MetaDataEntry::kList);
  EXPECT_EQ(entry.GetListCount(), 3);
  EXPECT_TRUE(entry.Contains(CFSTR("Sky")));
  EXPECT_FALSE(entry.Contains(CFSTR("sky"))) << "case counts";
  // Index 3 is one past the last item. Both ends are checked and give null.
  EXPECT_EQ(entry.GetListItem(3), nullptr);
  EXPECT_EQ(entry.GetListItem(-1), nullptr);
  EXPECT_TRUE(entry.RemoveListItemByStringValue(CFSTR("sea")));
  EXPECT_EQ(entry.GetListCount(), 2);
  // The list was sea, Sky, sea. Had the first match been removed, "Sky" would now stand at index
  // 0.
  EXPECT_EQ(Text(entry.GetListItem(0)->GetString()), "sea") << "the last match goes";
  // The answer is true even though nothing matched, so it can't be used to learn whether an item
  // was removed.
  EXPECT_TRUE(entry.RemoveListItemByStringValue(CFSTR("none")));
  EXPECT_EQ(entry.GetListCount(), 2);
  CFStringRef values[] = {CFSTR("x"), CFSTR("y")};
  CFArrayRef array = CFArrayCreate(nullptr, reinterpret_cast<const void**>(values), 2, &kCFTypeArrayCallBacks);
  // SetList replaces the items rather than adding to them: the two left over from before are gone
  // from the text below. The entry doesn't need the array afterwards.
  EXPECT_EQ(entry.SetList(array), 0);
  CFRelease(array);
  EXPECT_EQ(Shown(entry, 3), "x; y");
  EXPECT_TRUE(entry.ValueExists());
}

TEST(MetaDataModel, PromotionToGlobal) {
  Model m;
  m->SetValueString(kEXIF, CFSTR("Make"), CFSTR("NIKON"));
  m->PromoteToGlobal(m->FindEntry(kEXIF, CFSTR("Make")));
  EXPECT_FALSE(m->EntryExist(kEXIF, CFSTR("Make")));
  MetaDataEntry* global = m->FindEntry(kGlobal, CFSTR("Make"));
  ASSERT_NE(global, nullptr);
  // The entry's own namespace has to change along with its key in the model, or the two would
  // disagree. The count of 1 below shows a move, not a copy.
  EXPECT_EQ(global->GetNameSpace(), kGlobal);
  EXPECT_EQ(Text(global->GetString()), "NIKON");
  EXPECT_EQ(m->GetCount(), 1u);
}

TEST(MetaDataModel, CopiesOfEntriesAndModels) {
  MetaDataEntry wide(CFSTR("Count"), kEXIF);
  wide.SetInteger(42, 7);
  // Cleared on purpose, so that the mark found on the copy can only come from the copying.
  wide.SetChanged(false);
  MetaDataEntry* copy = nullptr;
  ASSERT_EQ(wide.CreateCopy(&copy), 0);
  // The source has kind 7 and the copy has kInt32: the value survives, the exact integer kind does
  // not.
  EXPECT_EQ(copy->GetKind(), MetaDataEntry::kInt32);
  EXPECT_EQ(copy->GetInt32(), 42);
  EXPECT_TRUE(copy->GetChanged());
  copy->Release();

  Model m;
  m->SetValueString(kEXIF, CFSTR("Make"), CFSTR("NIKON"));
  m->AddListValue(kQVMetaDataNameSpaceIPTC, CFSTR("Keywords"), CFSTR("sea"));
  MetaDataModel* duplicate = nullptr;
  ASSERT_EQ(m->CreateCopy(&duplicate), 0);
  EXPECT_EQ(duplicate->GetKeys(), m->GetKeys());
  // This compares pointers, not texts. Sharing works because a later set replaces the string in
  // one model and leaves the string itself alone.
  EXPECT_EQ(duplicate->GetValueString(kEXIF, CFSTR("Make")), m->GetValueString(kEXIF, CFSTR("Make")))
      << "strings are shared";
  duplicate->SetValueString(kEXIF, CFSTR("Make"), CFSTR("Canon"));
  EXPECT_EQ(Text(m->GetValueString(kEXIF, CFSTR("Make"))), "NIKON") << "the copy is independent";
  EXPECT_EQ(duplicate->GetListData(kQVMetaDataNameSpaceIPTC, CFSTR("Keywords"))->GetListCount(), 1);

  Model target;
  target->SetValueString(kEXIF, CFSTR("Make"), CFSTR("old"));
  // An entry already in the target is overwritten, so "old" is gone and the count stays 1.
  duplicate->CopyTo(kEXIF, CFSTR("Make"), target.model);
  EXPECT_EQ(Text(target->GetValueString(kEXIF, CFSTR("Make"))), "Canon");
  EXPECT_EQ(target->GetCount(), 1u);
  duplicate->Release();
}

TEST(MetaDataModel, KeysChangesAndListing) {
  Model m;
  m->SetValueString(kGlobal, CFSTR("b"), CFSTR("2"));
  m->SetValueString(kEXIF, CFSTR("a"), CFSTR("1"));
  m->SetValueString(kGlobal, CFSTR("a"), CFSTR("0"));
  m->SetValueFloat(kEXIF, CFSTR("c"), 1.0f);
  // Keys are sorted by name first and by namespace second, with Global before EXIF, whatever the
  // order in which they were set.
  std::vector<MetaDataModel::Key> keys = {{"a", kGlobal}, {"a", kEXIF}, {"b", kGlobal}, {"c", kEXIF}};
  EXPECT_EQ(m->GetKeys(), keys);
  for (const auto& key : keys) {
    CFStringRef name = CFStringCreateWithCString(nullptr, key.first.c_str(), kCFStringEncodingUTF8);
    m->FindEntry(key.second, name)->SetChanged(false);
    CFRelease(name);
  }
  // The model counts as changed as long as one entry does, which is why the loop clears every key.
  EXPECT_FALSE(m->Changed());
  // Sets the change mark again instead of clearing it, as the next line shows.
  m->ResetChanged();
  EXPECT_TRUE(m->Changed());

  CFStringRef listing = m->ShowAll(0);
  std::string text = Text(listing);
  CFRelease(listing);
  EXPECT_NE(text.find("EXIF::a \"1\"\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Global::b \"2\"\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("::c"), std::string::npos) << "no line without display text";
  // Four entries give three lines: the float "c" has no display text with flags 0 and is left out.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}
}  // namespace
