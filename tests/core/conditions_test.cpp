#include "core/workbench/conditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/fairness/audit.h"
#include "core/workbench/messages.h"

namespace plimora {
namespace {

struct Digits {
  int h, t, o;
};

// The features counted straight from the digits, independently of number_features.
int SumOf(Digits d) { return d.h + d.t + d.o; }
int SpreadOf(Digits d) { return std::max({d.h, d.t, d.o}) - std::min({d.h, d.t, d.o}); }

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
         const int s = SumOf(d);
         return s > 0 && (s % 9 == 1 || s % 9 == 5 || s % 9 == 0);
       }},
      {{{O::OddEven, "OOE,eee"}},
       [](Digits d) {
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
         const bool hl = d.o < 5 && ((d.h >= 5 && d.t < 5) || (d.h < 5 && d.t >= 5));
         return single && SumOf(d) >= 10 && SumOf(d) <= 17 && SpreadOf(d) >= 3 && hl;
       }},
  };
  for (const Case& c : cases) {
    const Conditions conditions = Parse(c.typed);
    const KeptTable table = KeptNumbers(conditions);
    EXPECT_EQ(KeptCount(table), BruteCount(c.keep)) << (c.typed.empty() ? "" : c.typed[0].text);
    for (int n = 0; n < 1000; ++n) {
      ASSERT_EQ(table[static_cast<size_t>(n)], c.keep({n / 100, n / 10 % 10, n % 10})) << n;
    }
  }
}

TEST(Conditions, BadTextsAreRefusedAndChangeNothing) {
  using O = ConditionOption;
  const std::vector<Typed> bad = {
      {O::Sum, ""},         {O::Sum, "17-10"},   {O::Sum, "10-28"},  {O::Sum, "a-5"},
      {O::Sum, "-5"},       {O::Spread, "3-10"}, {O::Spread, "x"},   {O::RootSum, "10"},
      {O::RootSum, "1,,5"}, {O::OddEven, "OOX"}, {O::OddEven, "OO"}, {O::HighLow, "HLLL"},
      {O::Kind, "quad"},    {O::Kind, ""},
  };
  for (const Typed& t : bad) {
    Conditions c;
    EXPECT_EQ(SetCondition(c, t.option, t.text), std::string(msg::kConditionInvalid))
        << ConditionOptionName(t.option) << " " << t.text;
    EXPECT_TRUE(c.KeepsEverything()) << t.text;
  }
}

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
  ASSERT_EQ(FilterDocument(doc, Parse({{ConditionOption::Sum, "6-10"}})), std::nullopt);
  EXPECT_EQ(doc.m_patterns, (PatternList3{{1, 2, 3}, {5, 5, 0}, {0, 4, 6}}));
  EXPECT_EQ(doc.m_nCountAfter, 3);
  EXPECT_EQ(doc.m_nCountBefore, 40);
  EXPECT_TRUE(doc.m_hitList.empty());
  EXPECT_TRUE(doc.m_strResultText.empty());
  EXPECT_TRUE(doc.m_strWinNumber.empty());
  EXPECT_EQ(doc.m_nHit[0], 0);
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
  mini.m_nBetType = BET_MINI;
  std::vector<Case> cases = {{ListOf({{1, 2, 3}}), msg::kNoPatternMeets},
                             {ListOf({}), msg::kCreatePatterns},
                             {mini, msg::kFilterNotForMini}};
  for (Case& c : cases) {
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
  EXPECT_EQ(BinomialUpperTail(10, 0.3, 0), 1.0);
  EXPECT_EQ(BinomialUpperTail(10, 0.0, 1), 0.0);
  EXPECT_EQ(BinomialUpperTail(10, 1.0, 10), 1.0);
  const ConditionAudit none =
      AuditConditions(Parse({{ConditionOption::Sum, "27"}}), std::vector<NumberDigits>{{1, 2, 3}});
  EXPECT_EQ(none.kept, 1);
  EXPECT_EQ(none.winnersKept, 0u);
  EXPECT_EQ(none.pValue, 1.0);
}

}  // namespace
}  // namespace plimora
