/*
 * Checks the workbench document: its reset, its binary file format, what loading refuses or
 * repairs, and the amounts and texts derived from its fields. Most tests damage or round-trip one
 * fully filled document and compare the result field by field. Expected bytes are built by hand
 * where the format itself is at stake. Loading is all or nothing: a refused file throws and leaves
 * the open document as it was, whereas print settings out of range are replaced by defaults and
 * reported to the caller.
 */
#include "core/workbench/document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/common/archive.h"
#include "core/common/cp932.h"
#include "core/common/file_io.h"

namespace plimora {
namespace {

using Bytes = std::vector<uint8_t>;

// Hand-built archive bytes, so the expected file does not come from the code under test.
struct ByteBuilder {
  Bytes bytes;
  ByteBuilder& Int(int32_t v) {
    // Low byte first, so -5 becomes FB FF FF FF. The cast to unsigned keeps the shift free of sign
    // handling.
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
    }
    return *this;
  }
  ByteBuilder& Short(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  // A short CP932 string with its one-byte prefix.
  ByteBuilder& Str(const std::string& cp932) {
    // The prefix counts CP932 bytes, not characters. One byte is enough only up to 254, because
    // 0xFF introduces a wider length.
    bytes.push_back(static_cast<uint8_t>(cp932.size()));
    bytes.insert(bytes.end(), cp932.begin(), cp932.end());
    return *this;
  }
};

// Every field set to something other than its default, and a judgement under the mini bet.
Document FullDocument() {
  Document d;
  d.PPX = -150;
  d.PPY = 2500;
  d.m_nPrintAdjustX = 7;
  d.m_nPrintAdjustY = -3;
  d.PTY = 1;
  d.m_strPatternText = "00001:   [ 34 ]\r\n00002:   [ 35 ]\r\n";
  d.m_strResultText = "\r\n<ミニ>\r\n00002:   [ 35 ]\r\n";
  d.m_nCountBefore = 4;
  d.m_nCountAfter = 2;
  d.m_strDrawNumber = "6123";
  d.m_strPrize = {"", "", "", "", "9,000"};
  // The judgement agrees with itself: one hit at index 4 with a prize of 9,000 gives that amount
  // and the same total.
  d.m_nHit = {0, 0, 0, 0, 1};
  d.m_strAmount = {"0", "0", "0", "0", "9,000"};
  d.m_strTotal = "9,000";
  d.BKU = 1;
  d.BKE = 1;
  d.NKU = 3;
  d.NKE = 10;
  d.BIN = 0;
  d.m_nSelect[SelectionIndex(1, 3)] = 1;
  d.m_nSelect[SelectionIndex(2, 4)] = 1;
  d.m_nSelect[SelectionIndex(2, 5)] = 1;
  d.m_nBetType = BET_MINI;
  d.m_bKReduceBox = 0;
  d.m_bKReduceSet = 1;
  d.m_bExcludeAll = 1;
  d.m_bExcludeDouble = 1;
  d.m_bExcludeSingle = 1;
  d.m_strWinNumber = "135";
  d.m_patterns = {{1, 3, 4}, {1, 3, 5}, {2, 3, 4}, {2, 3, 5}};
  d.m_miniPatterns = {{3, 4}, {3, 5}};
  // One entry for each mini pattern, since the mini bet makes that list the active one. Tests that
  // change the bet type or the number of hits rely on this match, as loading refuses a hit list of
  // another length.
  d.m_hitList = {HIT_NONE, HIT_MINI};
  return d;
}

// A field added to Document has to be added here too, or the round-trip tests will not notice that
// it was lost. The print settings are compared together through GetPrintSettings.
void ExpectSameDocument(const Document& a, const Document& b) {
  EXPECT_EQ(a.m_nSelect, b.m_nSelect);
  EXPECT_EQ(a.m_hitList, b.m_hitList);
  EXPECT_EQ(a.m_strPatternText, b.m_strPatternText);
  EXPECT_EQ(a.m_strResultText, b.m_strResultText);
  EXPECT_EQ(a.m_patterns, b.m_patterns);
  EXPECT_EQ(a.m_miniPatterns, b.m_miniPatterns);
  EXPECT_EQ(a.m_nCountBefore, b.m_nCountBefore);
  EXPECT_EQ(a.m_nCountAfter, b.m_nCountAfter);
  EXPECT_EQ(a.GetPrintSettings(), b.GetPrintSettings());
  EXPECT_EQ(a.m_nPrintAdjustX, b.m_nPrintAdjustX);
  EXPECT_EQ(a.m_nPrintAdjustY, b.m_nPrintAdjustY);
  EXPECT_EQ(a.m_strWinNumber, b.m_strWinNumber);
  EXPECT_EQ(a.m_nHit, b.m_nHit);
  EXPECT_EQ(a.m_strDrawNumber, b.m_strDrawNumber);
  EXPECT_EQ(a.m_strPrize, b.m_strPrize);
  EXPECT_EQ(a.m_strAmount, b.m_strAmount);
  EXPECT_EQ(a.m_strTotal, b.m_strTotal);
  EXPECT_EQ(a.m_bKReduceBox, b.m_bKReduceBox);
  EXPECT_EQ(a.m_bKReduceSet, b.m_bKReduceSet);
  EXPECT_EQ(a.m_bExcludeAll, b.m_bExcludeAll);
  EXPECT_EQ(a.m_bExcludeDouble, b.m_bExcludeDouble);
  EXPECT_EQ(a.m_bExcludeSingle, b.m_bExcludeSingle);
  EXPECT_EQ(a.m_nBetType, b.m_nBetType);
}

// A folder for a single test. Its name holds the process id and the test name, so tests running
// side by side do not share files. It must be created inside a running test, because gtest has no
// current test info outside one.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("plimora_doc_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, which would upset
    // EntryCount.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  size_t EntryCount() const {
    // Counts only the direct entries of the folder; the contents of subfolders are not included.
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path_),
                                             std::filesystem::directory_iterator()));
  }

 private:
  std::filesystem::path path_;
};

TEST(DocumentTest, NewDocumentClearsEverythingButTheDrawNumber) {
  // Starting from a filled document shows that the call itself clears the fields, not that they
  // were empty to begin with.
  Document d = FullDocument();
  PrintSettings fromSettings;
  fromSettings.NKU = 5;
  fromSettings.PPX = -20;
  d.OnNewDocument(fromSettings);

  EXPECT_EQ(d.m_strDrawNumber, "6123");
  EXPECT_TRUE(d.m_patterns.empty());
  EXPECT_TRUE(d.m_miniPatterns.empty());
  EXPECT_TRUE(d.m_hitList.empty());
  EXPECT_EQ(d.m_nSelect, DigitSelection{});
  EXPECT_TRUE(d.m_strPatternText.empty());
  EXPECT_TRUE(d.m_strResultText.empty());
  EXPECT_TRUE(d.m_strWinNumber.empty());
  EXPECT_EQ(d.m_strPrize, (std::array<std::string, 5>{}));
  EXPECT_EQ(d.m_strAmount, (std::array<std::string, 5>{"0", "0", "0", "0", "0"}));
  EXPECT_EQ(d.m_strTotal, "0");
  EXPECT_EQ(d.m_nHit, (std::array<int32_t, 5>{}));
  EXPECT_EQ(d.m_nCountBefore, 0);
  EXPECT_EQ(d.m_nCountAfter, 0);
  // The print settings come from the argument, so both the values of the old document and the
  // built-in defaults for these two keys must be gone.
  EXPECT_EQ(d.GetPrintSettings(), fromSettings);
  EXPECT_EQ(d.m_nPrintAdjustX, 0);
  EXPECT_EQ(d.m_nPrintAdjustY, 0);
  EXPECT_EQ(d.m_nBetType, BET_STRAIGHT);
  EXPECT_EQ(
      d.m_bKReduceBox + d.m_bKReduceSet + d.m_bExcludeAll + d.m_bExcludeDouble + d.m_bExcludeSingle,
      0);

  // With default settings passed in, the same call has to produce the built-in defaults.
  Document fresh;
  fresh.OnNewDocument(PrintSettings{});
  EXPECT_EQ(fresh.NKU, 2);
  EXPECT_EQ(fresh.NKE, 2);
  EXPECT_EQ(fresh.BIN, 1);
}

TEST(DocumentFileTest, SmallDocumentHasTheExactBytes) {
  Document d;
  d.PPX = -5;
  d.PPY = 7;
  d.m_nPrintAdjustX = 1;
  d.m_nPrintAdjustY = -1;
  d.PTY = 1;
  d.m_strPatternText = "00001:   [ 123 ]\r\n";
  d.m_strResultText = "なし";
  d.m_nCountBefore = 27;
  d.m_nCountAfter = 1;
  d.m_strDrawNumber = "12";
  d.m_strPrize = {"1,000", "", "", "", "5"};
  d.m_nHit = {1, 0, 0, 0, 0};
  d.m_strAmount = {"1,000", "0", "0", "0", "0"};
  d.m_strTotal = "1,000";
  d.BKU = 1;
  d.BKE = 0;
  d.NKU = 3;
  d.NKE = 4;
  d.BIN = 1;
  d.m_nSelect[SelectionIndex(0, 1)] = 1;
  d.m_nSelect[SelectionIndex(1, 2)] = 1;
  d.m_nSelect[SelectionIndex(2, 3)] = 1;
  d.m_bExcludeAll = 1;
  d.m_strWinNumber = "123";
  d.m_patterns = {{1, 2, 3}};
  d.m_miniPatterns = {{2, 3}};
  d.m_hitList = {HIT_STRAIGHT};

  ByteBuilder b;
  // Five leading integers, 20 bytes in all, come before the first text. The prefix test further
  // down counts on this offset.
  b.Int(-5).Int(7).Int(1).Int(-1).Int(1);
  // The two kana take two CP932 bytes each, so the second text has a length prefix of 4.
  b.Str("00001:   [ 123 ]\r\n").Str("\x82\xC8\x82\xB5");
  b.Int(27).Int(1).Str("12");
  b.Str("1,000").Str("").Str("").Str("").Str("5");
  b.Int(1).Int(0).Int(0).Int(0).Int(0);
  b.Str("1,000").Str("0").Str("0").Str("0").Str("0").Str("1,000");
  b.Int(1).Int(0).Int(3).Int(4).Int(1);
  // The selection is stored as 30 integers, ten for each position. The ticked digits 1, 2 and 3 at
  // positions 0, 1 and 2 land at 1, 12 and 23.
  for (int i = 0; i < 30; ++i) b.Int(i == 1 || i == 12 || i == 23 ? 1 : 0);
  b.Int(BET_STRAIGHT);
  b.Int(0).Int(0).Int(1).Int(0).Int(0);
  b.Str("123");
  // Each list is a 16-bit count followed by its elements: three integers for a pattern, two for a
  // mini pattern and one for a hit.
  b.Short(1).Int(1).Int(2).Int(3);
  b.Short(1).Int(2).Int(3);
  b.Short(1).Int(HIT_STRAIGHT);

  EXPECT_EQ(d.Serialize(), b.bytes);

  // Reading the handmade bytes as well keeps a mistake shared by writer and reader from cancelling
  // itself out.
  Document read;
  read.Deserialize(b.bytes);
  ExpectSameDocument(read, d);
}

TEST(DocumentFileTest, ThousandStraightPatternsFollowA16BitCount) {
  Document empty;
  Bytes expected = empty.Serialize();
  // Everything before the lists is the same in both documents, so only the three two-byte zero
  // counts at the end have to be replaced.
  expected.resize(expected.size() - 6);  // the three empty arrays
  ByteBuilder tail;
  tail.Short(1000);
  Document d;
  for (int n = 0; n < 1000; ++n) {
    // Splits n into its digits: 407 gives 4, 0, 7.
    d.m_patterns.push_back({n / 100, n / 10 % 10, n % 10});
    tail.Int(n / 100).Int(n / 10 % 10).Int(n % 10);
  }
  tail.Short(0).Short(0);
  expected.insert(expected.end(), tail.bytes.begin(), tail.bytes.end());
  EXPECT_EQ(d.Serialize(), expected);
}

TEST(DocumentFileTest, PatternTextPrefixGrowsAtItsThresholds) {
  struct Case {
    size_t length;
    Bytes prefix;
  };
  // 254 is the last length that fits in one byte. From 255 on, 0xFF is followed by a 16-bit
  // length, low byte first. 65534 would be FE FF there, which is the mark of a UTF-16 string, so
  // it already takes the 32-bit form after FF FF FF.
  const std::vector<Case> cases = {
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    Document d;
    d.m_strPatternText.assign(c.length, '7');
    d.m_strResultText = "r";
    const Bytes bytes = d.Serialize();
    const size_t textStart = 5 * 4;  // after the five leading integers
    EXPECT_EQ(Bytes(bytes.begin() + textStart, bytes.begin() + textStart + c.prefix.size()),
              c.prefix);
    // The next text must start right behind the long one. A wrong prefix size or length would
    // shift it, and everything after it.
    const size_t next = textStart + c.prefix.size() + c.length;
    EXPECT_EQ(Bytes(bytes.begin() + next, bytes.begin() + next + 2), (Bytes{0x01, 'r'}));
    Document read;
    read.Deserialize(bytes);
    EXPECT_EQ(read.m_strPatternText, d.m_strPatternText);
    EXPECT_EQ(read.m_strResultText, "r");
  }
}

TEST(DocumentFileTest, SaveThenLoadGivesBackEveryField) {
  TempDir dir;
  const Document original = FullDocument();
  const std::string path = dir.File("full.plm");
  original.SaveFile(path);

  Document loaded;
  loaded.OnNewDocument(PrintSettings{});
  loaded.LoadFile(path);
  ExpectSameDocument(loaded, original);
  EXPECT_EQ(dir.EntryCount(), 1u);  // no temporary file left beside it
}

TEST(DocumentFileTest, SavingOverAFileKeepsItsPermissions) {
  TempDir dir;
  const std::string path = dir.File("private.plm");
  FullDocument().SaveFile(path);
  // A save that puts a new file in place of the old one would give it default permissions, so the
  // old mode has to be carried over.
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  Document().SaveFile(path);
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Reading the file back shows that the second save really replaced the contents.
  Document reread;
  reread.LoadFile(path);
  EXPECT_TRUE(reread.m_patterns.empty());
}

TEST(DocumentFileTest, ReadsUtf16StringsWrittenByOtherPrograms) {
  Document d;
  d.m_strWinNumber = "123";
  Bytes bytes = d.Serialize();
  // Replace the winning number, the last text before the three empty arrays, by its UTF-16 form.
  bytes.resize(bytes.size() - 6 - 4);
  ByteBuilder utf16;
  // FF FE FF announces UTF-16, and the 4 after it counts code units, not bytes. The ten bytes
  // removed above were the three list counts and the old text with its prefix; the three zeros
  // written last restore the counts.
  utf16.bytes = {0xFF, 0xFE, 0xFF, 0x04};
  utf16.Short(u'当').Short(u'1').Short(u'2').Short(u'3');
  utf16.Short(0).Short(0).Short(0);
  bytes.insert(bytes.end(), utf16.bytes.begin(), utf16.bytes.end());

  Document read;
  read.Deserialize(bytes);
  EXPECT_EQ(read.m_strWinNumber, "当123");
}

TEST(DocumentFileTest, EveryTruncationIsRefusedAndLeavesTheDocumentAlone) {
  const Bytes file = FullDocument().Serialize();
  Document open;
  open.m_strDrawNumber = "99";
  open.m_patterns = {{9, 9, 9}};
  const Bytes openBytes = open.Serialize();
  // Cuts the file at every length short of the whole. The document must serialize to the same
  // bytes after each failure, so Deserialize may change it only once everything has been read and
  // checked.
  for (size_t n = 0; n < file.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_THROW(open.Deserialize(Bytes(file.begin(), file.begin() + n)), ArchiveError);
    ASSERT_EQ(open.Serialize(), openBytes);
  }
}

TEST(DocumentFileTest, CountsLargerThanTheFileAreRefused) {
  Document d;
  Bytes bytes = d.Serialize();
  // The three list counts are the last six bytes, at offsets 0, 2 and 4 from here.
  const size_t arrays = bytes.size() - 6;
  struct Case {
    const char* name;
    size_t offset;
    Bytes count;
  };
  // Each count promises more elements than there are bytes left. One mini pattern needs 8 bytes
  // where only the 2 of the hit count follow. The hit count of 0x40000000 times 4 bytes is exactly
  // 2^32, which would wrap to 0 in 32-bit arithmetic.
  const std::vector<Case> cases = {
      {"3-digit list, 16 bits", arrays, {0xFE, 0xFF}},
      {"3-digit list, 32 bits", arrays, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"mini list", arrays + 2, {0x01, 0x00}},
      {"hit list", arrays + 4, {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes broken = bytes;
    broken.erase(broken.begin() + c.offset, broken.begin() + c.offset + 2);
    broken.insert(broken.begin() + c.offset, c.count.begin(), c.count.end());
    Document read;
    EXPECT_THROW(read.Deserialize(broken), ArchiveError);
  }
}

TEST(DocumentFileTest, ValuesTheWorkbenchWouldMisuseAreRefusedByName) {
  struct Case {
    const char* field;  // a word the message must contain
    std::function<void(Document&)> damage;
  };
  // Each case spoils one value of the full document, which has 4 patterns, 2 mini patterns and 2
  // hits. Adding a hit makes 3 against 2, and switching to the box bet compares the 2 hits with
  // the 4 patterns.
  const std::vector<Case> cases = {
      {"申込タイプ", [](Document& d) { d.m_nBetType = 4; }},
      {"申込タイプ", [](Document& d) { d.m_nBetType = -1; }},
      {"買い目", [](Document& d) { d.m_patterns[2].ones = 10; }},
      {"買い目", [](Document& d) { d.m_patterns[0].hundreds = -1; }},
      {"ミニの買い目", [](Document& d) { d.m_miniPatterns[1].tens = 12; }},
      {"判定結果", [](Document& d) { d.m_hitList[0] = 6; }},
      {"判定結果", [](Document& d) { d.m_hitList[1] = -1; }},
      {"判定結果の数", [](Document& d) { d.m_hitList.push_back(HIT_NONE); }},
      {"判定結果の数", [](Document& d) { d.m_nBetType = BET_BOX; }},  // 4 patterns, 2 hits
      {"当選口数", [](Document& d) { d.m_nHit[4] = -1; }},
      {"削減前", [](Document& d) { d.m_nCountBefore = -5; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    Document damaged = FullDocument();
    c.damage(damaged);
    Document read;
    try {
      read.Deserialize(damaged.Serialize());
      // Reached only when the damaged bytes loaded without an exception.
      ADD_FAILURE() << "accepted";
    } catch (const ArchiveError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
    // The lists come after most of the file, so a pattern here would mean that part of the refused
    // document had been taken over.
    EXPECT_TRUE(read.m_patterns.empty());
  }
}

TEST(DocumentFileTest, PrintSettingsOutOfRangeTakeTheirDefaultsAndKeepEverythingElse) {
  struct Case {
    std::function<void(Document&)> damage;
    std::vector<ResetPrintSetting> reset;  // in the settings table's order
  };
  // Several cases lie close to the limit: PPX is reset at 2001 and NKE at 11, while the NKE of 10
  // in the full document loads unchanged.
  const std::vector<Case> cases = {
      {[](Document& d) { d.PTY = 2; }, {{"PTY", "2"}}},
      {[](Document& d) { d.PPX = 2001; }, {{"PPX", "2001"}}},
      {[](Document& d) { d.PPY = -3001; }, {{"PPY", "-3001"}}},
      {[](Document& d) { d.BKU = -1; }, {{"BKU", "-1"}}},
      {[](Document& d) { d.BKE = 7; }, {{"BKE", "7"}}},
      {[](Document& d) { d.NKU = 1; }, {{"NKU", "1"}}},
      {[](Document& d) { d.NKE = 11; }, {{"NKE", "11"}}},
      {[](Document& d) { d.BIN = 2; }, {{"BIN", "2"}}},
      {[](Document& d) {
         // Damaged in the order BIN, PTY, PPX but reported as PPX, PTY, BIN: the report does not
         // depend on the order of the damage. The extreme values must also be printed in full.
         d.BIN = INT32_MIN;
         d.PTY = 2;
         d.PPX = INT32_MAX;
       },
       {{"PPX", "2147483647"}, {"PTY", "2"}, {"BIN", "-2147483648"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reset.front().key);
    Document good = FullDocument();
    // Differs from the defaults, so a load that reset more than the damaged settings would be
    // noticed.
    good.PPX = 25;
    good.NKU = 4;
    good.BIN = 0;
    Document damaged = good;
    c.damage(damaged);
    Document read;
    EXPECT_EQ(read.Deserialize(damaged.Serialize()), c.reset);
    // The damaged fields have their defaults, every other field (the lists above all) is as
    // written.
    PrintSettings expected = good.GetPrintSettings();
    for (const ResetPrintSetting& r : c.reset) {
      for (const PrintKey& k : kPrintKeys) {
        // Puts the default into exactly those fields whose key was reported; the others keep the
        // values of the good document.
        if (r.key == k.key) expected.*k.field = PrintSettings{}.*k.field;
      }
    }
    EXPECT_EQ(read.GetPrintSettings(), expected);
    // Restoring the good settings removes the expected difference, so the comparison that follows
    // covers everything else.
    read.SetPrintSettings(good.GetPrintSettings());
    ExpectSameDocument(read, good);
  }
  // A sound file resets nothing.
  Document read;
  EXPECT_TRUE(read.Deserialize(FullDocument().Serialize()).empty());
  EXPECT_EQ(PrintSettingsResetNotice("a.plm", {{"PTY", "2"}, {"PPX", "5000"}}),
            "a.plm の印刷設定に使えない値があったため、既定値に戻しました（PTY=2, PPX=5000）。");
  // A name that looks like a placeholder is written as it is.
  EXPECT_EQ(PrintSettingsResetNotice("100%2.plm", {{"PTY", "2"}}),
            "100%2.plm の印刷設定に使えない値があったため、既定値に戻しました（PTY=2）。");
}

TEST(DocumentFileTest, AcceptsFlagsAboveOneAdjustmentsAndTrailingBytes) {
  Document d = FullDocument();
  d.m_nSelect[0] = 5;  // any non-zero flag means ticked
  d.m_bExcludeDouble = 2;
  d.m_nPrintAdjustX = -40000;
  d.PPX = -2000;
  d.PPY = 3000;
  // An empty hit list is accepted although there are two mini patterns: the lengths have to match
  // only once a judgement exists.
  d.m_hitList.clear();  // an unjudged document
  Bytes bytes = d.Serialize();
  bytes.insert(bytes.end(), {0xDE, 0xAD});

  Document read;
  // Nothing is normalised on the way in: a flag of 5 stays 5, and the two extra bytes at the end
  // are ignored.
  read.Deserialize(bytes);
  ExpectSameDocument(read, d);
}

TEST(DocumentFileTest, FailedLoadKeepsTheOpenDocumentAndFile) {
  TempDir dir;
  const Document original = FullDocument();
  const std::string path = dir.File("a.plm");
  original.SaveFile(path);
  const Bytes saved = ReadFileBytes(path);

  Document open = original;
  EXPECT_THROW(open.LoadFile(dir.File("missing.plm")), FileError);
  const std::string broken = dir.File("broken.plm");
  // 40 bytes end inside the pattern text, which starts after the 20 bytes of leading integers.
  WriteFileAtomic(broken, Bytes(saved.begin(), saved.begin() + 40));
  EXPECT_THROW(open.LoadFile(broken), ArchiveError);
  ExpectSameDocument(open, original);

  // A text the file cannot hold fails the save and leaves the previous file as it was.
  Document unsavable = original;
  // Hangul has no place in CP932, so the encoding fails. That has to happen before the existing
  // file is touched.
  unsavable.m_strResultText = "결과";
  EXPECT_THROW(unsavable.SaveFile(path), EncodingError);
  EXPECT_EQ(ReadFileBytes(path), saved);
  EXPECT_THROW(original.SaveFile(dir.File("no/such/dir/a.plm")), FileError);
  // Just a.plm and broken.plm: neither failed save may leave a temporary file behind.
  EXPECT_EQ(dir.EntryCount(), 2u);
}

TEST(DocumentJudgementTest, ResetClearsTheJudgementButNotTheDrawNumberOrLists) {
  Document d = FullDocument();
  d.ResetJudgement();
  EXPECT_TRUE(d.m_hitList.empty());
  EXPECT_TRUE(d.m_strResultText.empty());
  EXPECT_TRUE(d.m_strWinNumber.empty());
  EXPECT_EQ(d.m_strPrize, (std::array<std::string, 5>{}));
  EXPECT_EQ(d.m_nHit, (std::array<int32_t, 5>{}));
  EXPECT_EQ(d.m_strAmount, (std::array<std::string, 5>{"0", "0", "0", "0", "0"}));
  EXPECT_EQ(d.m_strTotal, "0");
  EXPECT_EQ(d.m_strDrawNumber, "6123");
  EXPECT_EQ(d.m_miniPatterns.size(), 2u);
}

TEST(DocumentJudgementTest, AmountsBeyondThirtyTwoBitsAreExact) {
  Document d;
  // Prizes are read with or without thousands separators. 1,000 times 3 and 400000000 times 5 give
  // the two amounts, while an empty prize or one that is no number adds 0, even with 2 hits.
  d.m_strPrize = {"1,000", "", "", "400000000", "abc"};
  d.m_nHit = {3, 0, 0, 5, 2};
  d.RecalcAmounts();
  EXPECT_EQ(d.m_strAmount, (std::array<std::string, 5>{"3,000", "0", "0", "2,000,000,000", "0"}));
  EXPECT_EQ(d.m_strTotal, "2,000,003,000");
}

TEST(DocumentTest, PatternTextFollowsTheActiveList) {
  Document d;
  d.m_patterns = {{1, 3, 4}, {0, 0, 7}};
  d.m_miniPatterns = {{3, 4}};
  // The bet type decides which list is written: the three-digit one at first, the mini one once
  // BET_MINI is set. Lines are numbered from 1 with five digits, end in CR LF and keep leading
  // zeros, as in 007. The count after reduction is updated along with the text.
  d.RefreshPatternText();
  EXPECT_EQ(d.m_strPatternText, "00001:   [ 134 ]\r\n00002:   [ 007 ]\r\n");
  EXPECT_EQ(d.m_nCountAfter, 2);
  d.m_nBetType = BET_MINI;
  d.RefreshPatternText();
  EXPECT_EQ(d.m_strPatternText, "00001:   [ 34 ]\r\n");
  EXPECT_EQ(d.m_nCountAfter, 1);
}

}  // namespace
}  // namespace plimora
