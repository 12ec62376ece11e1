/*
 * Checks the conditions that narrow down three-digit numbers, from typed text to a verdict on past
 * draws. The expected values mostly come from counting or summing by hand inside the tests, so the
 * code under test is not compared with itself. Parse turns typed texts into a Conditions value,
 * and that value then feeds the kept table, the one-line text form, the document filter and the
 * audit. The last part converts a sealing time to a day in Japan, picks the draws after that day
 * and audits only those.
 */
#include "core/workbench/conditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/common/calendar_date.h"
#include "core/fairness/audit.h"
#include "core/workbench/messages.h"

namespace plimora {
namespace {

// One number split into hundreds, tens and ones, so 407 is {4, 0, 7}. Leading zeros count as
// digits.
struct Digits {
  int h, t, o;
};

// The features counted straight from the digits, independently of number_features.
int SumOf(Digits d) { return d.h + d.t + d.o; }
// Largest digit minus smallest, so 550 gives 5 and a triple gives 0. The result ranges from 0 to
// 9.
int SpreadOf(Digits d) { return std::max({d.h, d.t, d.o}) - std::min({d.h, d.t, d.o}); }

// Tries all 1000 numbers from 000 to 999 and counts those the predicate accepts, giving a
// reference that shares no code with KeptNumbers.
int BruteCount(const std::function<bool(Digits)>& keep) {
  int n = 0;
  for (int h = 0; h < 10; ++h)
    for (int t = 0; t < 10; ++t)
      for (int o = 0; o < 10; ++o) n += keep({h, t, o}) ? 1 : 0;
  return n;
}

struct Typed {
  ConditionOption option;
  std::string text;
};

// Applies the texts in order to one set, so several options combine. A refused text marks the test
// as failed but does not stop it, and the set built so far is still returned.
Conditions Parse(const std::vector<Typed>& typed) {
  Conditions c;
  for (const Typed& t : typed) {
    EXPECT_EQ(SetCondition(c, t.option, t.text), std::nullopt) << t.text;
  }
  return c;
}

TEST(Conditions, KeepTheNumbersABruteCountKeeps) {
  using O = ConditionOption;
  struct Case {
    std::vector<Typed> typed;
    std::function<bool(Digits)> keep;
  };
  const std::vector<Case> cases = {
      {{}, [](Digits) { return true; }},
      {{{O::Sum, "10-17"}}, [](Digits d) { return SumOf(d) >= 10 && SumOf(d) <= 17; }},
      {{{O::Sum, "0"}}, [](Digits d) { return SumOf(d) == 0; }},
      {{{O::RootSum, "1,5,9"}},
       [](Digits d) {
         // The repeated digit sum follows from the remainder by 9: 27 leaves 0 and has root 9, 14
         // leaves 5 and has root 5. 000 also leaves 0 but must not count as root 9, hence the test
         // for s > 0.
         const int s = SumOf(d);
         return s > 0 && (s % 9 == 1 || s % 9 == 5 || s % 9 == 0);
       }},
      {{{O::OddEven, "OOE,eee"}},
       [](Digits d) {
         // The letters stand for hundreds, tens and ones in that order, so OOE keeps 110 but not
         // 011. The lower-case eee must work like EEE.
         return (d.h % 2 && d.t % 2 && d.o % 2 == 0) ||
                (d.h % 2 == 0 && d.t % 2 == 0 && d.o % 2 == 0);
       }},
      {{{O::HighLow, "HLL"}}, [](Digits d) { return d.h >= 5 && d.t < 5 && d.o < 5; }},
      {{{O::Spread, "3-9"}}, [](Digits d) { return SpreadOf(d) >= 3; }},
      {{{O::Kind, "double,triple"}},
       [](Digits d) { return d.h == d.t || d.t == d.o || d.h == d.o; }},
      {{{O::Kind, "single"}, {O::Sum, "10-17"}, {O::Spread, "3-9"}, {O::HighLow, "HLL,LHL"}},
       [](Digits d) {
         const bool single = d.h != d.t && d.t != d.o && d.h != d.o;
         // HLL and LHL both need a low ones digit and differ only in which of the other two is
         // high, with 5 as the first high digit.
         const bool hl = d.o < 5 && ((d.h >= 5 && d.t < 5) || (d.h < 5 && d.t >= 5));
         return single && SumOf(d) >= 10 && SumOf(d) <= 17 && SpreadOf(d) >= 3 && hl;
       }},
  };
  for (const Case& c : cases) {
    const Conditions conditions = Parse(c.typed);
    const KeptTable table = KeptNumbers(conditions);
    // The first case has no typed text, so the failure message must not read typed[0] there.
    EXPECT_EQ(KeptCount(table), BruteCount(c.keep)) << (c.typed.empty() ? "" : c.typed[0].text);
    for (int n = 0; n < 1000; ++n) {
      // Equal counts could still hide two swapped numbers, so every entry is compared too. Index
      // 407 is split into 4, 0 and 7. The assertion ends the test at the first difference instead
      // of reporting up to 1000 of them.
      ASSERT_EQ(table[static_cast<size_t>(n)], c.keep({n / 100, n / 10 % 10, n % 10})) << n;
    }
  }
}

TEST(Conditions, BadTextsAreRefusedAndChangeNothing) {
  using O = ConditionOption;
  // Limits are broken by one where possible: a sum cannot pass 27 (9+9+9), a spread 9, a root 9.
  // The others are a reversed range, a missing bound, an empty list item, an unknown letter or
  // word, and patterns of two or four letters.
  const std::vector<Typed> bad = {
      {O::Sum, ""},         {O::Sum, "17-10"},   {O::Sum, "10-28"},  {O::Sum, "a-5"},
      {O::Sum, "-5"},       {O::Spread, "3-10"}, {O::Spread, "x"},   {O::RootSum, "10"},
      {O::RootSum, "1,,5"}, {O::OddEven, "OOX"}, {O::OddEven, "OO"}, {O::HighLow, "HLLL"},
      {O::Kind, "quad"},    {O::Kind, ""},
  };
  for (const Typed& t : bad) {
    // A new set for each text, so that KeepsEverything below can only fail because of this one
    // refusal.
    Conditions c;
    EXPECT_EQ(SetCondition(c, t.option, t.text), std::string(msg::kConditionInvalid))
        << ConditionOptionName(t.option) << " " << t.text;
    EXPECT_TRUE(c.KeepsEverything()) << t.text;
  }
}

// A seal compares condition sets by their text: one set, one text, read back as the same set.
TEST(Conditions, OneTextPerSetReadBackAsTheSameSet) {
  using O = ConditionOption;
  // Typing order and spelling vanish in the text: a single 16 becomes 16-16, lists are put in a
  // fixed order, letters become capitals, and a range covering everything, such as spread 0-9, is
  // left out.
  const struct {
    std::vector<Typed> typed;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{{O::Sum, "16"}}, "--sum 16-16"},
      {{{O::Kind, "triple,single"}, {O::Sum, "10-17"}}, "--sum 10-17 --kind single,triple"},
      {{{O::Spread, "0-9"}, {O::RootSum, "9,1,5"}}, "--root-sum 1,5,9"},
      {{{O::OddEven, "eee,OOE"}, {O::HighLow, "HLL"}, {O::Spread, "3-9"}},
       "--odd-even OOE,EEE --high-low HLL --spread 3-9"},
  };
  for (const auto& c : cases) {
    const Conditions conditions = Parse(c.typed);
    EXPECT_EQ(ConditionsText(conditions), c.text);
    EXPECT_EQ(ReadConditionsText(c.text), conditions) << c.text;
  }
  // Anything but the one form is not read: order, case, repeats, defaults, spacing.
  for (const char* other :
       {"--kind single --sum 10-17", "--odd-even ooe", "--sum 16", "--sum 10-17 --sum 10-17",
        "--sum 0-27", "--sum  10-17", "--sum 10-17 ", "--kind", "--spread 3-9 extra", "sum 1-2"}) {
    EXPECT_EQ(ReadConditionsText(other), std::nullopt) << other;
  }
  // A set keeping no category keeps no number and has no text.
  Conditions none;
  // Set directly because SetCondition refuses an empty kind text, as the refusal test above shows.
  none.kinds = 0;
  EXPECT_EQ(ConditionsText(none), std::nullopt);
}

// Builds a document that already carries a judgement, so a test can tell cleared fields from ones
// that were never filled. The count before is 40 whatever the list size, which exposes code that
// recomputes it.
Document ListOf(const PatternList3& patterns) {
  Document doc;
  doc.m_patterns = patterns;
  doc.m_nCountBefore = 40;
  doc.RefreshPatternText();
  doc.m_strWinNumber = "123";
  doc.m_hitList = {1, 0, 0, 0};
  doc.m_nHit[0] = 1;
  doc.m_strResultText = "hit";
  return doc;
}

TEST(Conditions, FilterKeepsOrderAndCountsAndClearsTheJudgement) {
  Document doc = ListOf({{9, 9, 9}, {1, 2, 3}, {5, 5, 0}, {0, 4, 6}});
  // The sums are 27, 6, 10 and 10, so both ends of the range are hit and only 999 goes.
  ASSERT_EQ(FilterDocument(doc, Parse({{ConditionOption::Sum, "6-10"}})), std::nullopt);
  EXPECT_EQ(doc.m_patterns, (PatternList3{{1, 2, 3}, {5, 5, 0}, {0, 4, 6}}));
  EXPECT_EQ(doc.m_nCountAfter, 3);
  EXPECT_EQ(doc.m_nCountBefore, 40);
  EXPECT_TRUE(doc.m_hitList.empty());
  EXPECT_TRUE(doc.m_strResultText.empty());
  EXPECT_TRUE(doc.m_strWinNumber.empty());
  EXPECT_EQ(doc.m_nHit[0], 0);
  // ListOf refreshes the text from the three survivors, so equality shows that the filter rebuilt
  // its own text after removing 999.
  Document numbered = ListOf({{1, 2, 3}, {5, 5, 0}, {0, 4, 6}});
  EXPECT_EQ(doc.m_strPatternText, numbered.m_strPatternText);
}

TEST(Conditions, FilterRefusalsLeaveTheDocumentAsItWas) {
  const Conditions sum27 = Parse({{ConditionOption::Sum, "27"}});
  struct Case {
    Document doc;
    const char* message;
  };
  Document mini = ListOf({{9, 9, 9}});
  // This list holds 999, which does meet sum 27, so the refusal can only come from the bet type.
  mini.m_nBetType = BET_MINI;
  std::vector<Case> cases = {{ListOf({{1, 2, 3}}), msg::kNoPatternMeets},
                             {ListOf({}), msg::kCreatePatterns},
                             {mini, msg::kFilterNotForMini}};
  for (Case& c : cases) {
    // The filter works on the document in place, so a copy is needed to compare with afterwards.
    const Document before = c.doc;
    EXPECT_EQ(FilterDocument(c.doc, sum27), std::string(c.message));
    EXPECT_EQ(c.doc.m_patterns, before.m_patterns);
    EXPECT_EQ(c.doc.m_hitList, before.m_hitList);
    EXPECT_EQ(c.doc.m_strWinNumber, before.m_strWinNumber);
  }
}

// Σ_{k ≥ w} C(n,k) p^k (1−p)^(n−k), term by term in logs.
double HandUpperTail(int n, double p, int w) {
  double total = 0.0;
  for (int k = w; k <= n; ++k) {
    // lgamma(n + 1) is the logarithm of n!. Working in logarithms keeps n = 7113 within range,
    // where the factorial itself would overflow a double.
    total += std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) +
                      k * std::log(p) + (n - k) * std::log1p(-p));
  }
  return total;
}

TEST(ConditionAudit, CountsWinnersAgainstTheShareAndGivesTheExactTail) {
  // Of the winners 191, 988, 550, 127, 000 and 369, three have a sum from 10 to 17.
  const std::vector<NumberDigits> winners = {{1, 9, 1}, {9, 8, 8}, {5, 5, 0},
                                             {1, 2, 7}, {0, 0, 0}, {3, 6, 9}};
  const ConditionAudit audit = AuditConditions(Parse({{ConditionOption::Sum, "10-17"}}), winners);
  EXPECT_EQ(audit.targets, 6u);
  // 560 of the 1000 numbers have such a sum, so the share is 0.56, the expected count 6 × 0.56 =
  // 3.36 and the ratio 3 / 3.36, about 0.89.
  EXPECT_EQ(audit.kept, BruteCount([](Digits d) { return SumOf(d) >= 10 && SumOf(d) <= 17; }));
  EXPECT_DOUBLE_EQ(audit.share, audit.kept / 1000.0);
  EXPECT_EQ(audit.winnersKept, 3u);
  EXPECT_DOUBLE_EQ(audit.expected, 6 * audit.share);
  EXPECT_DOUBLE_EQ(audit.ratio, 3 / audit.expected);
  EXPECT_NEAR(audit.pValue, HandUpperTail(6, audit.share, 3), 1e-12);
}

TEST(ConditionAudit, TailEdges) {
  struct Case {
    size_t n;
    double p;
    size_t w;
  };
  for (const Case c :
       {Case{100, 0.312, 40}, Case{7113, 0.48, 3500}, Case{50, 0.01, 5}, Case{20, 0.5, 20}}) {
    const double hand = HandUpperTail(static_cast<int>(c.n), c.p, static_cast<int>(c.w));
    EXPECT_NEAR(BinomialUpperTail(c.n, c.p, c.w), hand, 1e-9 * std::max(1.0, hand)) << c.n;
  }
  // Certain and impossible outcomes must be exact. HandUpperTail cannot serve for p = 1, where it
  // would multiply 0 by minus infinity and return NaN.
  EXPECT_EQ(BinomialUpperTail(10, 0.3, 0), 1.0);
  EXPECT_EQ(BinomialUpperTail(10, 0.0, 1), 0.0);
  EXPECT_EQ(BinomialUpperTail(10, 1.0, 10), 1.0);
  const ConditionAudit none =
      AuditConditions(Parse({{ConditionOption::Sum, "27"}}), std::vector<NumberDigits>{{1, 2, 3}});
  // Only 999 has sum 27. No winner matches, and at least zero matches is certain, so the tail is
  // 1.
  EXPECT_EQ(none.kept, 1);
  EXPECT_EQ(none.winnersKept, 0u);
  EXPECT_EQ(none.pValue, 1.0);
}

// A rule sealed at some moment is tested on the draws of later days in Japan only: the seal's
// own day is left out, and so is a draw without a date that may be later than the seal.
TEST(ConditionAudit, ASealedRuleCountsOnlyTheDrawsOfLaterDaysInJapan) {
  // Japan is nine hours ahead of UTC, so 15:00:00Z is already midnight of the next day. The rows
  // cross a year end and both kinds of February; hour 24 and a text without T and Z give no day.
  const struct {
    const char* utc;
    std::optional<int> day;
  } days[] = {
      {"2026-12-18T14:59:59Z", 20261218},    {"2026-12-18T15:00:00Z", 20261219},
      {"2026-12-31T20:00:00Z", 20270101},    {"2024-02-28T15:00:00Z", 20240229},
      {"2023-02-28T23:00:00Z", 20230301},    {"2026-12-18T24:00:00Z", std::nullopt},
      {"2026-12-18 09:00:00", std::nullopt},
  };
  for (const auto& d : days) EXPECT_EQ(JapanDayOf(d.utc), d.day) << d.utc;

  WinningRun run;
  for (int draw = 10; draw <= 16; ++draw) {
    run.drawValues.push_back(draw);
    run.numbers.push_back({draw % 10, 9, 7});  // sums 16 (draw 10) to 22
  }
  // Draw 11 has no date but came before draw 12 of the seal's day; draw 13 has none after it.
  const std::map<int, int> dates = {
      {10, 20261217}, {12, 20261218}, {14, 20261219}, {15, 20261221}, {16, 20261222}};
  // Draws 14 to 16 are dated after the seal. Draw 12 is counted as the seal's own day and draw 13
  // as undated, while 10 and 11 appear in neither count.
  const DrawsAfterSeal after = SelectDrawsAfterSeal(run, dates, 20261218);
  EXPECT_EQ(after.run.drawValues, (std::vector<int>{14, 15, 16}));
  EXPECT_EQ(after.run.numbers.front(), (NumberDigits{4, 9, 7}));
  EXPECT_EQ(after.onSealDay, 1u);
  EXPECT_EQ(after.undated, 1u);
  // Chance is counted over the same draws: the 3 after the seal, not the 7.
  const ConditionAudit audit =
      AuditConditions(Parse({{ConditionOption::Sum, "20-21"}}), after.run.numbers);
  EXPECT_EQ(audit.targets, 3u);
  EXPECT_EQ(audit.winnersKept, 2u);  // 497 and 597; 697 sums 22
  EXPECT_DOUBLE_EQ(audit.expected, 3 * audit.share);
  // Nothing yet after the seal: the message names the rule, the day and the undated draws.
  EXPECT_TRUE(SelectDrawsAfterSeal(run, dates, 20261222).run.numbers.empty());
  const std::string none = NoDrawsAfterSealMessage(4, 20261222, 2);
  EXPECT_NE(none.find("封印した条件 4"), std::string::npos);
  EXPECT_NE(none.find("2026-12-22"), std::string::npos);
  EXPECT_NE(none.find("ない 2 回"), std::string::npos);
  // With no undated draws the phrase about them must be missing altogether, not shown with a zero.
  EXPECT_EQ(NoDrawsAfterSealMessage(4, 20261222, 0).find("ない 0 回"), std::string::npos);
}

}  // namespace
}  // namespace plimora
