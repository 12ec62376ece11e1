/*
 * Exercises the workbench actions on a bare Document, without a window. Generation, judging,
 * downloading and extraction run in steps: a Begin or Check call validates, a worker function
 * computes from an input taken from the document, and an Apply call writes the result back. The
 * tests read the outcome from the document's public fields: the 3-digit and mini lists, the hit
 * list that runs parallel to the shown one, and the counts and texts derived from them. Helpers at
 * the top run whole sequences, and the random steps use fixed seeds so that a run can be repeated.
 */
#include "core/workbench/workbench_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/common/messages.h"
#include "core/database/messages.h"
#include "core/database/result_download.h"
#include "core/workbench/messages.h"

namespace plimora {
namespace {

// Builds the flag array from one string of digits per column, so Select("12", "3", "45") stands
// for 2 x 1 x 2 = 4 combinations. An empty string leaves its column without a digit.
DigitSelection Select(const std::string& hundreds, const std::string& tens,
                      const std::string& ones) {
  DigitSelection s{};
  const std::string* columns[3] = {&hundreds, &tens, &ones};
  for (int pos = 0; pos < 3; ++pos) {
    // The character is turned into an index by subtracting '0', so the strings may hold nothing
    // but the digits 0 to 9. A repeated digit just sets the same flag again.
    for (char c : *columns[pos]) s[SelectionIndex(pos, c - '0')] = 1;
  }
  return s;
}

// The whole "パターン作成" road: start, worker, end.
std::optional<std::string> Generate(Document& doc, DigitSelection selection,
                                    const GenerationOptions& ticked, int32_t& rememberedCount) {
  // The selection is a by-value copy because the start may change it. A refusal returns before the
  // worker runs and leaves rememberedCount as it was.
  GenerationStart start = BeginGeneration(doc, selection, ticked, rememberedCount);
  if (start.error) return start.error;
  RandomEngine random(42);
  Progress progress;
  StopFlag stop;
  const GenerationResult result = GeneratePatterns(start.input, random, progress, stop);
  ApplyGeneration(doc, start.input, result);
  // Carries the count before reduction into the next call, which is how a second run in add mode
  // can report 4 + 4 = 8.
  rememberedCount = result.countBefore;
  return std::nullopt;
}

// Checks, judges and stores in the order the actions expect, with 6123 as the draw number that
// later assertions look for. A failed ASSERT leaves this helper but not the calling test.
void Judge(Document& doc, const std::string& winning) {
  ASSERT_FALSE(CheckJudge(doc, winning).has_value());
  ApplyJudgement(doc, winning, "6123", JudgePatterns(MakeJudgementInput(doc, winning)));
}

// Gives four patterns judged by 135, so the second one is the single straight hit and the total
// equals the straight prize of 90,000.
Document JudgedStraightDocument() {
  Document doc;
  doc.OnNewDocument(PrintSettings{});
  doc.m_patterns = {{1, 3, 4}, {1, 3, 5}, {2, 3, 4}, {2, 3, 5}};
  // The list was assigned directly, so the text derived from it has to be rebuilt by hand.
  doc.RefreshPatternText();
  Judge(doc, "135");
  SetPrize(doc, PRIZE_STRAIGHT, "90,000");
  return doc;
}

// Mini uses tens and ones, and the tens are empty here, so the start is refused. It has by then
// dropped the hundreds from the caller's selection and stored that selection in the document,
// while lists, hits and bet type stay untouched.
TEST(GenerationActionTest, RefusedMiniStartClearsHundredsButKeepsTheLists) {
  Document doc = JudgedStraightDocument();
  DigitSelection selection = Select("12", "", "3");
  GenerationOptions ticked;
  ticked.betType = BET_MINI;
  const GenerationStart start = BeginGeneration(doc, selection, ticked, 0);

  EXPECT_EQ(start.error, msg::kDigitsNotSelected);
  EXPECT_EQ(selection, Select("", "", "3"));
  EXPECT_EQ(doc.m_nSelect, selection);
  EXPECT_EQ(doc.m_patterns.size(), 4u);
  EXPECT_EQ(doc.m_hitList.size(), 4u);
  EXPECT_EQ(doc.m_nBetType, BET_STRAIGHT);
}

// An accepted start clears the old judgement and both lists before any worker has run. The draw
// number is the one judgement field checked here that survives.
TEST(GenerationActionTest, StartResetsJudgementStoresForcedOptionsAndEmptiesLists) {
  Document doc = JudgedStraightDocument();
  doc.m_miniPatterns = {{3, 4}};
  DigitSelection selection = Select("1", "23", "45");
  GenerationOptions ticked;
  ticked.betType = BET_BOX;
  ticked.kReduceBox = true;
  ticked.kReduceSet = true;  // not the box bet's option: forced off
  // 77 plays the part of a count remembered from an earlier run. Add mode is not ticked, so it
  // must not reach the input.
  const GenerationStart start = BeginGeneration(doc, selection, ticked, 77);

  ASSERT_FALSE(start.error);
  EXPECT_TRUE(doc.m_hitList.empty());
  EXPECT_TRUE(doc.m_strResultText.empty());
  EXPECT_EQ(doc.m_strPrize[PRIZE_STRAIGHT], "");
  EXPECT_EQ(doc.m_strTotal, "0");
  EXPECT_EQ(doc.m_strDrawNumber, "6123");
  EXPECT_TRUE(doc.m_patterns.empty());
  EXPECT_TRUE(doc.m_miniPatterns.empty());
  EXPECT_TRUE(doc.m_strPatternText.empty());
  EXPECT_EQ(doc.m_nCountBefore, 0);
  EXPECT_EQ(doc.m_nCountAfter, 0);
  EXPECT_EQ(doc.m_nBetType, BET_BOX);
  EXPECT_EQ(doc.m_bKReduceBox, 1);
  EXPECT_EQ(doc.m_bKReduceSet, 0);
  // The test never sets this option itself; the start is expected to store it as on for a box bet.
  EXPECT_EQ(doc.m_bExcludeAll, 1);
  EXPECT_EQ(start.input.selection, selection);
  EXPECT_EQ(start.input.previousCountBefore, 0);  // only add mode carries the count on
}

TEST(GenerationActionTest, AddModeAppendsAndSumsTheCountBefore) {
  Document doc;
  doc.OnNewDocument(PrintSettings{});
  int32_t remembered = 0;
  GenerationOptions ticked;
  // Two hundreds, one tens digit and two ones digits give 2 x 1 x 2 = 4 patterns.
  ASSERT_FALSE(Generate(doc, Select("12", "3", "45"), ticked, remembered));
  EXPECT_EQ(doc.m_nCountBefore, 4);
  EXPECT_EQ(doc.m_nCountAfter, 4);

  ticked.addMode = true;
  ASSERT_FALSE(Generate(doc, Select("12", "3", "45"), ticked, remembered));
  EXPECT_EQ(doc.m_nCountBefore, 8);
  EXPECT_EQ(doc.m_nCountAfter, 8);
  ASSERT_EQ(doc.m_patterns.size(), 8u);
  // The second run repeats the same four patterns. Add mode appends them as they are, without
  // merging duplicates, so entry 4 equals entry 0.
  EXPECT_EQ(doc.m_patterns[4], doc.m_patterns[0]);
  EXPECT_NE(doc.m_strPatternText.find("00008:   [ 235 ]\r\n"), std::string::npos);

  // A stopped run leaves what the start left.
  GenerationInput input;
  // This input is made by hand, without BeginGeneration, so the eight patterns are still in the
  // document. If the stopped result were applied in add mode, 999 would become a ninth one.
  input.options.addMode = true;
  GenerationResult stopped;
  stopped.stopped = true;
  stopped.patterns = {{9, 9, 9}};
  ApplyGeneration(doc, input, stopped);
  EXPECT_EQ(doc.m_patterns.size(), 8u);
  EXPECT_EQ(doc.m_nCountBefore, 8);
}

TEST(GenerationActionTest, MiniGenerationFillsTheMiniList) {
  Document doc;
  doc.OnNewDocument(PrintSettings{});
  int32_t remembered = 0;
  GenerationOptions ticked;
  ticked.betType = BET_MINI;
  ticked.excludeDouble = true;
  // The hundreds digit 9 has no effect on a mini bet. Tens 1, 2 and ones 2, 3 give 12, 13, 22 and
  // 23, and excludeDouble removes 22, which leaves three.
  ASSERT_FALSE(Generate(doc, Select("9", "12", "23"), ticked, remembered));
  EXPECT_EQ(doc.m_miniPatterns, (PatternList2{{1, 2}, {1, 3}, {2, 3}}));
  EXPECT_TRUE(doc.m_patterns.empty());
  EXPECT_EQ(doc.m_strPatternText, "00001:   [ 12 ]\r\n00002:   [ 13 ]\r\n00003:   [ 23 ]\r\n");
  EXPECT_EQ(doc.m_nCountAfter, 3);
}

TEST(BetTypeActionTest, SwitchingToMiniAndBackShowsEachList) {
  Document doc;
  doc.m_patterns = {{1, 3, 4}, {1, 3, 5}, {2, 3, 4}, {2, 3, 5}};
  doc.RefreshPatternText();
  EXPECT_FALSE(SwitchBetType(doc, BET_MINI));
  // The mini list is made from the last two digits of the 3-digit list: 34, 35, 34, 35, with
  // repeats dropped. The 3-digit list itself is kept, which makes the way back possible.
  EXPECT_EQ(doc.m_miniPatterns, (PatternList2{{3, 4}, {3, 5}}));
  EXPECT_EQ(doc.m_strPatternText, "00001:   [ 34 ]\r\n00002:   [ 35 ]\r\n");
  EXPECT_EQ(doc.m_nCountAfter, 2);

  EXPECT_FALSE(SwitchBetType(doc, BET_STRAIGHT));
  EXPECT_EQ(doc.m_nCountAfter, 4);
  EXPECT_NE(doc.m_strPatternText.find("00004:   [ 235 ]"), std::string::npos);
  EXPECT_EQ(doc.m_patterns.size(), 4u);
}

// With no 3-digit list there is nothing to derive a mini list from, so the existing one has to
// stay. Deriving anyway would replace 12 and 55 with an empty list.
TEST(BetTypeActionTest, MiniListSurvivesWhenThereIsNoThreeDigitList) {
  Document doc;
  doc.m_nBetType = BET_MINI;
  doc.m_miniPatterns = {{1, 2}, {5, 5}};
  SwitchBetType(doc, BET_SET);
  // The count follows the list shown under the current bet type, and the 3-digit list is empty.
  // The mini list is still there, merely not shown.
  EXPECT_EQ(doc.m_nCountAfter, 0);
  SwitchBetType(doc, BET_MINI);
  EXPECT_EQ(doc.m_miniPatterns, (PatternList2{{1, 2}, {5, 5}}));
  EXPECT_EQ(doc.m_nCountAfter, 2);
}

// What the user typed and what a judgement filled in, to compare before and after switches.
struct JudgementFields {
  std::vector<int32_t> hits;
  std::array<int32_t, kPrizeKinds> counts;
  std::array<std::string, kPrizeKinds> prizes, amounts;
  std::string total, winning, draw, result;
  bool operator==(const JudgementFields&) const = default;
};

// The values are matched to the struct's members by position. The last four are all strings, so
// swapping two of them would still compile and compare the wrong fields under the wrong names.
JudgementFields FieldsOf(const Document& doc) {
  return {doc.m_hitList,  doc.m_nHit,         doc.m_strPrize,      doc.m_strAmount,
          doc.m_strTotal, doc.m_strWinNumber, doc.m_strDrawNumber, doc.m_strResultText};
}

TEST(BetTypeActionTest, SwitchesKeepTheJudgementAndJudgeAnotherShownListAgain) {
  Document doc = JudgedStraightDocument();  // 134 135 234 235, straight hit at 2 by 135
  SetPrize(doc, PRIZE_BOX, "37,800");
  SetPrize(doc, PRIZE_MINI, "9,000");
  const JudgementFields straight = FieldsOf(doc);
  ASSERT_EQ(straight.total, "90,000");

  // The same list under another bet pays by that bet's rules: judged again (135 is a box hit),
  // then back under the straight the judgement is what it was.
  EXPECT_TRUE(SwitchBetType(doc, BET_BOX));
  // The return value tells whether the judgement was touched. Under box, 135 counts as a box hit
  // instead of a straight one, so the total comes from the box prize: 1 x 37,800.
  EXPECT_EQ(doc.m_nHit[PRIZE_STRAIGHT], 0);
  EXPECT_EQ(doc.m_nHit[PRIZE_BOX], 1);
  EXPECT_EQ(doc.m_strTotal, "37,800");
  EXPECT_EQ(doc.m_strPrize, straight.prizes);
  EXPECT_TRUE(SwitchBetType(doc, BET_STRAIGHT));
  EXPECT_EQ(FieldsOf(doc), straight);
  // A switch to the bet already shown changes nothing.
  EXPECT_FALSE(SwitchBetType(doc, BET_STRAIGHT));
  EXPECT_EQ(FieldsOf(doc), straight);

  // The mini list 34 35 is judged by 35; prizes, winning and draw number stay.
  EXPECT_TRUE(SwitchBetType(doc, BET_MINI));
  // The hit list takes the length of the mini list, two entries instead of four, and the last two
  // digits of 135 match the second.
  EXPECT_EQ(doc.m_hitList, (std::vector<int32_t>{HIT_NONE, HIT_MINI}));
  EXPECT_EQ(doc.m_nHit, (std::array<int32_t, kPrizeKinds>{0, 0, 0, 0, 1}));
  EXPECT_EQ(doc.m_strAmount[PRIZE_MINI], "9,000");
  EXPECT_EQ(doc.m_strTotal, "9,000");
  EXPECT_EQ(doc.m_strPrize, straight.prizes);
  EXPECT_EQ(doc.m_strWinNumber, "135");
  EXPECT_EQ(doc.m_strDrawNumber, "6123");
  EXPECT_NE(doc.m_strResultText.find("\r\n<ミニ>\r\n00002:   [ 35 ]\r\n"), std::string::npos);
  // What the switch leaves can always be saved and opened again.
  Document reread;
  reread.Deserialize(doc.Serialize());
  EXPECT_EQ(FieldsOf(reread), FieldsOf(doc));

  // Back on the 3-digit list, the straight judgement is what it was.
  EXPECT_TRUE(SwitchBetType(doc, BET_STRAIGHT));
  EXPECT_EQ(FieldsOf(doc), straight);
}

// The judgement cannot be repeated for the new list when the winning text is empty or too short.
// Hits sized for the old list must not remain either, so they go, while the typed texts and prizes
// stay.
TEST(BetTypeActionTest, WithoutAThreeDigitWinningNumberOnlyTheHitsGo) {
  for (const std::string typed : {"", "13"}) {
    Document doc = JudgedStraightDocument();
    SetPrize(doc, PRIZE_MINI, "9,000");
    ASSERT_FALSE(SetWinningNumberText(doc, typed));
    EXPECT_TRUE(SwitchBetType(doc, BET_MINI)) << typed;
    EXPECT_TRUE(doc.m_hitList.empty());
    EXPECT_TRUE(doc.m_strResultText.empty());
    EXPECT_EQ(doc.m_nHit, (std::array<int32_t, kPrizeKinds>{}));
    EXPECT_EQ(doc.m_strTotal, "0");
    EXPECT_EQ(doc.m_strPrize[PRIZE_STRAIGHT], "90,000");
    EXPECT_EQ(doc.m_strPrize[PRIZE_MINI], "9,000");
    EXPECT_EQ(doc.m_strWinNumber, typed);
  }
}

TEST(JudgementActionTest, BoxJudgementWithAmounts) {
  Document doc;
  doc.m_nBetType = BET_BOX;
  doc.m_patterns = {{1, 2, 3}, {1, 3, 2}, {4, 5, 6}};
  Judge(doc, "321");
  // 123 and 132 are rearrangements of 321, 456 is not. The entries line up with the patterns by
  // index, and two hits at 10,000 make the 20,000 checked below.
  EXPECT_EQ(doc.m_hitList, (std::vector<int32_t>{HIT_BOX, HIT_BOX, HIT_NONE}));
  EXPECT_EQ(doc.m_nHit[PRIZE_BOX], 2);
  EXPECT_EQ(doc.m_strWinNumber, "321");
  EXPECT_EQ(doc.m_strDrawNumber, "6123");
  EXPECT_NE(doc.m_strResultText.find("\r\n<ボックス>\r\n00001:   [ 123 ]\r\n00002:   [ 132 ]\r\n"),
            std::string::npos);
  EXPECT_FALSE(SetPrize(doc, PRIZE_BOX, "10,000"));
  EXPECT_EQ(doc.m_strAmount[PRIZE_BOX], "20,000");
  EXPECT_EQ(doc.m_strTotal, "20,000");
}

// The five patterns are the rearrangements of 123 other than 123 itself, which is as many set-box
// hits as a list without duplicates can have. 5 x 400,000,000 = 2,000,000,000 still fits a signed
// 32-bit integer, whose limit is 2,147,483,647.
TEST(JudgementActionTest, FiveSetBoxHitsAtTheLargestPrize) {
  Document doc;
  doc.m_nBetType = BET_SET;
  doc.m_patterns = {{1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}, {4, 5, 6}};
  Judge(doc, "123");
  EXPECT_EQ(doc.m_nHit[PRIZE_SET_BOX], 5);
  EXPECT_FALSE(SetPrize(doc, PRIZE_SET_BOX, "400,000,000"));
  EXPECT_EQ(doc.m_strAmount[PRIZE_SET_BOX], "2,000,000,000");
  EXPECT_EQ(doc.m_strTotal, "2,000,000,000");
}

TEST(JudgementActionTest, PrizeEditsRefuseAndEmptyInvalidTexts) {
  Document doc = JudgedStraightDocument();  // one straight hit at 90,000
  ASSERT_EQ(doc.m_strTotal, "90,000");
  struct Case {
    PrizeKind kind;
    const char* text;
    bool valid;
  };
  // Commas may stand anywhere, so "1,5" passes, but a period does not. 400,000,000 is the highest
  // straight prize accepted, and mini already refuses 4,000,001.
  const Case cases[] = {
      {PRIZE_STRAIGHT, "1,5", true},       {PRIZE_STRAIGHT, "abc", false},
      {PRIZE_STRAIGHT, "400000000", true}, {PRIZE_STRAIGHT, "400000001", false},
      {PRIZE_MINI, "4,000,001", false},    {PRIZE_BOX, "1.000", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Puts a valid prize back before each case, so that an emptied field can be told from one left
    // empty by the case before.
    doc.m_strPrize[PRIZE_STRAIGHT] = "90,000";
    const auto error = SetPrize(doc, c.kind, c.text);
    EXPECT_EQ(error, c.valid ? std::nullopt : std::optional<std::string>(msg::kInvalidNumber));
    EXPECT_EQ(doc.m_strPrize[c.kind], c.valid ? c.text : "");
  }
  // The amounts follow the last edit even when it was refused.
  doc.m_strPrize[PRIZE_STRAIGHT] = "90,000";
  SetPrize(doc, PRIZE_STRAIGHT, "x");
  EXPECT_EQ(doc.m_strTotal, "0");
}

// The limit counts characters, not bytes, and the characters are not checked for being plain
// digits here. A refusal empties the field rather than keeping the previous text.
TEST(JudgementActionTest, WinningNumberEditRefusesAFourthCharacter) {
  Document doc;
  EXPECT_FALSE(SetWinningNumberText(doc, "12"));
  EXPECT_EQ(doc.m_strWinNumber, "12");
  EXPECT_FALSE(SetWinningNumberText(doc, "１２３"));  // three characters, nine bytes
  EXPECT_EQ(doc.m_strWinNumber, "１２３");
  EXPECT_EQ(SetWinningNumberText(doc, "1234"), msg::kDigitsNotEntered);
  EXPECT_EQ(doc.m_strWinNumber, "");
}

// The arguments are the draw number and the winning number. A blank winning number leads to a
// download if a draw number is given, a partial one such as "12" is an error even then, and three
// digits are judged at once without any draw number.
TEST(JudgementActionTest, JudgeButtonDecisions) {
  Document empty;
  EXPECT_EQ(DecideJudge(empty, "6123", "").error, msg::kCreatePatterns);

  Document doc;
  doc.m_patterns = {{1, 2, 3}};
  const JudgeDecision download = DecideJudge(doc, "6123", "");
  EXPECT_TRUE(download.needsDownload);
  EXPECT_FALSE(download.error);
  EXPECT_EQ(DecideJudge(doc, "6123", "12").error, msg::kDigitsNotEntered);
  EXPECT_EQ(DecideJudge(doc, "", "").error, msg::kDigitsNotEntered);
  const JudgeDecision now = DecideJudge(doc, "", "007");
  EXPECT_FALSE(now.error);
  EXPECT_FALSE(now.needsDownload);
}

TEST(JudgementActionTest, DownloadedPrizesAreKeptAsTexts) {
  Document doc = JudgedStraightDocument();
  // Downloaded prizes are stored as they come, so a text that is no number stays in the box field,
  // whereas SetPrize would empty it. There is one straight hit, so the total is 1 x 94,100.
  ApplyDownloadedResult(doc, "135", {"94,100", "該当なし", "47,000", "8,000", "9,000"});
  EXPECT_EQ(doc.m_strPrize[PRIZE_BOX], "該当なし");
  EXPECT_EQ(doc.m_strWinNumber, "135");
  EXPECT_EQ(doc.m_strTotal, "94,100");

  // A download that found nothing takes the winning number, and the hits judged by it, away.
  ApplyDownloadedResult(doc, "", {});
  EXPECT_EQ(doc.m_nHit, (std::array<int32_t, kPrizeKinds>{}));
  EXPECT_TRUE(doc.m_hitList.empty());
  EXPECT_TRUE(doc.m_strResultText.empty());
  EXPECT_EQ(doc.m_strTotal, "0");
}

TEST(JudgementActionTest, DownloadThenJudgeKeepsTheDrawOfTheStart) {
  Document doc;
  doc.OnNewDocument(PrintSettings{});
  doc.m_nBetType = BET_BOX;
  doc.m_patterns = {{1, 2, 3}, {1, 3, 2}, {4, 5, 6}};
  doc.RefreshPatternText();
  doc.m_strDrawNumber = "1747";

  EXPECT_EQ(BeginDownloadJudge(doc, "").error, msg::kEnterDrawNumber);
  EXPECT_EQ(BeginDownloadJudge(doc, "0").error, msg::kInvalidValue);
  const DownloadJudgeStart start = BeginDownloadJudge(doc, "1747");
  ASSERT_FALSE(start.error.has_value());

  // One case for each way a download can end: a usable number, no result, and a result whose
  // number has the wrong length.
  struct Case {
    const char* what;
    bool succeeded;
    std::string winning;
    bool judged;
  };
  const Case cases[] = {{"found", true, "321", true},
                        {"not found", false, "", false},
                        {"not three digits", true, "32", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case works on its own copy, so the fields changed by one cannot affect the next.
    Document judged = doc;
    std::vector<std::string> asked;
    const auto outcome = DownloadAndJudge(start.job, [&](const std::string& draw) {
      asked.push_back(draw);
      // The field changes while the download runs; the job keeps the draw it started with.
      judged.m_strDrawNumber = "1800";
      ResultRequest request;
      request.drawNumber = draw;
      request.succeeded = c.succeeded;
      request.winningNumber = c.winning;
      request.prizeAmounts = {"90,000", "10,000", "", "", ""};
      return request;
    });
    EXPECT_EQ(asked, std::vector<std::string>{"1747"});
    EXPECT_EQ(outcome.judgement.has_value(), c.judged);
    // A refusal is reported just for a download that succeeded with an unusable number. After a
    // failed download both the judgement and the refusal are empty.
    EXPECT_EQ(outcome.refusal.has_value(), c.succeeded && !c.judged);
    ApplyDownloadAndJudge(judged, start.job, outcome);
    if (!c.judged) {
      EXPECT_TRUE(judged.m_hitList.empty());
      // Even an unusable number such as "32" is written to the field, without any hits.
      EXPECT_EQ(judged.m_strWinNumber, c.winning);
      continue;
    }
    // The callback had set 1800, and applying the outcome puts back the draw that was actually
    // judged.
    EXPECT_EQ(judged.m_strDrawNumber, "1747");
    EXPECT_EQ(judged.m_strWinNumber, "321");
    EXPECT_EQ(judged.m_hitList, (std::vector<int32_t>{HIT_BOX, HIT_BOX, HIT_NONE}));
    EXPECT_EQ(judged.m_strAmount[PRIZE_BOX], "20,000");
  }
}

TEST(ListActionTest, DeleteRenumbersAndResetsTheJudgement) {
  Document doc = JudgedStraightDocument();
  // Numbers start at 1 as in the list text, so for four patterns both 0 and 5 are out of range.
  EXPECT_EQ(DeleteByNumber(doc, 0), msg::kInvalidNumber);
  EXPECT_EQ(DeleteByNumber(doc, 5), msg::kInvalidNumber);
  EXPECT_EQ(doc.m_hitList.size(), 4u);  // refusals change nothing

  EXPECT_FALSE(DeleteByNumber(doc, 1));
  EXPECT_EQ(doc.m_patterns, (PatternList3{{1, 3, 5}, {2, 3, 4}, {2, 3, 5}}));
  EXPECT_TRUE(doc.m_hitList.empty());
  EXPECT_EQ(doc.m_nCountAfter, 3);
  // One line of the list text is 18 characters: five digits and a colon, three spaces, seven for
  // the bracketed pattern, and the line break of two.
  EXPECT_EQ(doc.m_strPatternText.substr(0, 18), "00001:   [ 135 ]\r\n");

  Document empty;
  EXPECT_EQ(DeleteByNumber(empty, 1), msg::kCreatePatterns);
}

TEST(ListActionTest, UnderMiniExtractionAndDeletionActOnTheShownList) {
  Document doc;
  doc.m_patterns = {{1, 3, 4}, {1, 3, 5}, {2, 3, 4}, {2, 5, 6}, {2, 7, 8}};
  SwitchBetType(doc, BET_MINI);  // 34, 35, 56, 78

  // Removes 35 from the mini list alone. The 3-digit list it was derived from keeps its five
  // entries.
  EXPECT_FALSE(DeleteByNumber(doc, 2));
  EXPECT_EQ(doc.m_miniPatterns, (PatternList2{{3, 4}, {5, 6}, {7, 8}}));
  EXPECT_EQ(doc.m_patterns.size(), 5u);
  EXPECT_EQ(doc.m_nCountAfter, 3);

  // The number to extract must be smaller than the number shown. Three of three is refused,
  // although three of the five 3-digit patterns would pass.
  EXPECT_EQ(BeginExtraction(doc, 3).error, msg::kFewerUnits);  // 3 shown, not 5
  EXPECT_EQ(CheckAxisExtraction(doc, 1), msg::kAxisNotForMini);
  const ExtractionStart start = BeginExtraction(doc, 2);
  ASSERT_FALSE(start.error);
  RandomEngine random(7);
  Progress progress;
  ApplyExtraction(doc, ExtractPatterns(start.input, random, progress));
  ASSERT_EQ(doc.m_miniPatterns.size(), 2u);
  const PatternList2 shown = {{3, 4}, {5, 6}, {7, 8}};
  // Which two are drawn depends on the random engine, so the test asks just that they come from
  // the shown list and differ.
  for (const Pattern2& p : doc.m_miniPatterns) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), p), shown.end());
  }
  EXPECT_NE(doc.m_miniPatterns[0], doc.m_miniPatterns[1]);
  EXPECT_EQ(doc.m_nCountAfter, 2);
  EXPECT_EQ(doc.m_patterns.size(), 5u);
}

TEST(ListActionTest, AxisExtractionChecksTheDigitsAgainstTheSelection) {
  Document doc;
  // The axis digits are checked column by column against this selection, so it must be set along
  // with the patterns. 7 is not among the hundreds 1 and 2.
  doc.m_nSelect = Select("12", "3", "45");
  doc.m_patterns = {{1, 3, 4}, {1, 3, 5}, {2, 3, 4}, {2, 3, 5}};
  EXPECT_EQ(BeginAxisExtraction(doc, 2, {"7", "3", "4"}).error, msg::kAxisNotUsed);
  EXPECT_EQ(BeginAxisExtraction(doc, 2, {"", "3", "4"}).error, msg::kSpecifyAxis);
  EXPECT_EQ(BeginAxisExtraction(doc, 4, {"1", "3", "4"}).error, msg::kFewerUnits);
  const ExtractionStart start = BeginAxisExtraction(doc, 1, {"1", "3", "4"});
  ASSERT_FALSE(start.error);
  EXPECT_TRUE(start.input.axisMode);
  EXPECT_EQ(start.input.axisDigits, (std::array<int, 3>{1, 3, 4}));
  // The start hands over all four patterns unfiltered, together with the axis digits converted to
  // numbers.
  EXPECT_EQ(start.input.patterns.size(), 4u);
}

TEST(FormActionTest, ResetClearsTheWorkbenchButKeepsDrawNumberAndPrintSettings) {
  Document doc = JudgedStraightDocument();
  // Sets fields away from their reset values first; otherwise the checks below would pass without
  // the reset doing anything.
  doc.m_nSelect = Select("1", "2", "3");
  doc.m_nBetType = BET_SET;
  doc.m_bKReduceSet = 1;
  doc.m_bExcludeAll = 1;
  doc.m_miniPatterns = {{3, 4}};
  doc.m_nCountBefore = 9;
  doc.NKU = 7;
  ResetForm(doc);

  EXPECT_TRUE(doc.m_patterns.empty());
  EXPECT_TRUE(doc.m_miniPatterns.empty());
  EXPECT_TRUE(doc.m_strPatternText.empty());
  EXPECT_TRUE(doc.m_strResultText.empty());
  EXPECT_TRUE(doc.m_hitList.empty());
  EXPECT_EQ(doc.m_nSelect, DigitSelection{});
  EXPECT_EQ(doc.m_nBetType, BET_STRAIGHT);
  EXPECT_EQ(doc.m_bKReduceSet + doc.m_bExcludeAll, 0);
  EXPECT_EQ(doc.m_nCountBefore, 0);
  EXPECT_EQ(doc.m_nCountAfter, 0);
  EXPECT_EQ(doc.m_strTotal, "0");
  EXPECT_EQ(doc.m_strDrawNumber, "6123");
  EXPECT_EQ(doc.NKU, 7);
}

}  // namespace
}  // namespace plimora
