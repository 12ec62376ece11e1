// Condition sets sealed in the chain of sealed forecasts: their links among the forecasts, the
// changes the chain finds, and the checks before an audit counts the draws after a seal.

#include "core/ledger/sealed_rule.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ledger/chain_head.h"
#include "core/ledger/ledger.h"
#include "core/store/store.h"
#include "store_folder.h"

namespace plimora {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

using SealedRuleTest = StoreFolderTest;

// Builds a condition set from option and text pairs. `SetCondition` returns nullopt when it
// accepts a text, so a typo in a test's own input shows as a failure here, and the remaining pairs
// are still applied.
Conditions Typed(std::initializer_list<std::pair<ConditionOption, const char*>> typed) {
  Conditions c;
  for (const auto& [option, text] : typed) EXPECT_EQ(SetCondition(c, option, text), std::nullopt);
  return c;
}

LedgerList Straight(int h, int t, int o) {
  LedgerList list;
  list.patterns = {{h, t, o}};
  return list;
}

// Forecast 1, rule 1, a purchase, forecast 3, rule 2: one chain in the order sealed.
struct Sealed {
  // The row ids the seals returned. The tampering cases name the link they expect to break by
  // these.
  int64_t forecast1, rule1, forecast3, rule2;
};
// The order of the calls fixes what the tests index: `Entries()` gives forecast 1, the purchase
// and forecast 3 at 0, 1 and 2, and `SealedRules()` gives the two rules at 0 and 1. The store
// closes on return, so callers open the file afresh.
Sealed SealMixed(const std::string& path) {
  Store store(path);
  Ledger ledger(store);
  Sealed s{};
  s.forecast1 = ledger.Seal(Straight(1, 2, 3), 10, "2026-12-01T09:00:00Z");
  s.rule1 = SealRule(store, Typed({{ConditionOption::Sum, "16-17"}}), "2026-12-01T09:00:01Z");
  // Takes an entry id but no place in the chain: forecast 3 links to rule 1's hash, not to this
  // row.
  ledger.Add(Straight(4, 5, 6), 10, 1, "2026-12-01", "");
  s.forecast3 = ledger.Seal(Straight(7, 8, 9), 11, "2026-12-02T09:00:00Z");
  s.rule2 = SealRule(store, Typed({{ConditionOption::Kind, "single"}}), "2026-12-02T09:00:01Z");
  return s;
}

TEST_F(SealedRuleTest, RulesAreLinksOfTheForecastChainAndVerifyFindsTheirChanges) {
  const Sealed ids = SealMixed(path_);
  {
    Store store(path_);
    const std::vector<LedgerEntry> entries = Ledger(store).Entries();
    const std::vector<SealedRule> rules = SealedRules(store);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].conditions, "--sum 16-17");
    EXPECT_EQ(rules[1].conditions, "--kind single");
    // Each link names the one sealed before it, whichever kind it is.
    EXPECT_EQ(rules[0].previousHash, entries[0].hash);
    EXPECT_EQ(entries[2].previousHash, rules[0].hash);
    EXPECT_EQ(rules[1].previousHash, entries[2].hash);
    EXPECT_EQ(ChainHead(entries, rules), rules[1].hash);
    EXPECT_EQ(KeptHeadProblem(entries, rules, rules[1].hash), std::nullopt);
    const ChainCheck check = Ledger(store).Verify();
    EXPECT_TRUE(check.intact);
    // Three ledger entries, but the purchase is not counted.
    EXPECT_EQ(check.forecasts, 2);
    EXPECT_EQ(check.rules, 2);
  }
  // Each case sets one of the two ids and leaves the other nullopt, since `Verify` reports a
  // single first break. A changed row breaks at itself. A removed row can't be reported, so the
  // break shows at the link after it: without rule 1, forecast 3 still names rule 1's hash. With
  // `after_entry = 0`, rule 1 comes first in the chain yet still names forecast 1's hash.
  const struct {
    const char* what;
    const char* sql;
    std::optional<int64_t> forecast;  // the first broken link
    std::optional<int64_t> rule;
  } cases[] = {
      {"conditions changed", "UPDATE sealed_rules SET conditions = '--sum 10-17' WHERE id = 1",
       std::nullopt, ids.rule1},
      {"sealed earlier", "UPDATE sealed_rules SET sealed_at = '2026-11-30T09:00:00Z' WHERE id = 2",
       std::nullopt, ids.rule2},
      {"rule removed", "DELETE FROM sealed_rules WHERE id = 1", ids.forecast3, std::nullopt},
      {"rule moved before the first forecast",
       "UPDATE sealed_rules SET after_entry = 0 WHERE id = 1", std::nullopt, ids.rule1},
      {"forecast under a rule removed", "DELETE FROM ledger_entries WHERE id = 1", std::nullopt,
       ids.rule1},
      {"hash rewritten with the conditions",
       "UPDATE sealed_rules SET conditions = '--kind double', hash = 'a' || substr(hash, 2) "
       "WHERE id = 2",
       std::nullopt, ids.rule2},
  };
  const std::string pristine = (dir_ / "pristine.sqlite").string();
  // SQLite's own backup writes a complete database into one file, which the loop can then copy
  // plainly for each case.
  SQLite::Database(path_, SQLite::OPEN_READWRITE).backup(pristine.c_str(), SQLite::Database::Save);
  for (const auto& c : cases) {
    const std::string copy = (dir_ / "tampered.sqlite").string();
    // `copy_file` throws when the target exists, so the previous case's copy has to go first.
    std::filesystem::remove(copy);
    std::filesystem::copy_file(pristine, copy);
    // The temporary connection closes at the end of this statement, before `Store` opens the same
    // file.
    SQLite::Database(copy, SQLite::OPEN_READWRITE).exec(c.sql);
    Store store(copy);
    const ChainCheck check = Ledger(store).Verify();
    EXPECT_FALSE(check.intact) << c.what;
    EXPECT_EQ(check.firstBroken, c.forecast) << c.what;
    EXPECT_EQ(check.firstBrokenRule, c.rule) << c.what;
  }
  // The last rule cut off leaves an intact chain; the head kept elsewhere finds it.
  const std::string head = [&] {
    // The head must be read before the DELETE below, while rule 2 is still the last link.
    Store store(path_);
    return ChainHead(Ledger(store).Entries(), SealedRules(store));
  }();
  SQLite::Database(path_, SQLite::OPEN_READWRITE).exec("DELETE FROM sealed_rules WHERE id = 2");
  Store store(path_);
  EXPECT_TRUE(Ledger(store).Verify().intact);
  // The kept head is rule 2's hash, which no remaining link carries; the chain now ends at
  // forecast 3.
  EXPECT_NE(KeptHeadProblem(Ledger(store).Entries(), SealedRules(store), head), std::nullopt);
}

TEST_F(SealedRuleTest, AnAuditTakesTheSealedConditionsAndRefusesOthersOrAChangedSeal) {
  Store store(path_);
  const Conditions sums = Typed({{ConditionOption::Sum, "16-17"}});
  // 2026-12-18T15:30Z is already 19 December in Japan.
  const int64_t id = SealRule(store, sums, "2026-12-18T15:30:00Z");
  const std::vector<SealedRule> rules = SealedRules(store);

  // Without typed conditions the audit takes the sealed ones as they stand.
  const RuleToAudit none = RuleForAudit(rules, id, std::nullopt);
  EXPECT_EQ(none.conditions, sums);
  EXPECT_EQ(none.sealDay, 20261219);
  // The same set written otherwise (a range that narrows nothing given) is the same rule.
  const Conditions same =
      Typed({{ConditionOption::Spread, "0-9"}, {ConditionOption::Sum, "16-17"}});
  EXPECT_EQ(RuleForAudit(rules, id, same).rule.hash, rules[0].hash);

  using Refused = std::function<void()>;
  // 10-17 contains 16-17, but a set that merely covers the sealed one is still refused.
  const Conditions wider = Typed({{ConditionOption::Sum, "10-17"}});
  EXPECT_THAT(Refused([&] { RuleForAudit(rules, id, wider); }),
              ThrowsMessage<LedgerError>(AllOf(HasSubstr("ハッシュが一致しません"),
                                               HasSubstr("（--sum 10-17）"),
                                               HasSubstr("封印した条件 1（--sum 16-17）"))));
  // An empty set is not the same as nullopt: it counts as typed conditions that narrow nothing,
  // and is compared and refused.
  EXPECT_THAT(Refused([&] { RuleForAudit(rules, id, Conditions{}); }),
              ThrowsMessage<LedgerError>(HasSubstr("（絞り込みなし）")));
  EXPECT_THAT(Refused([&] { RuleForAudit(rules, 2, std::nullopt); }),
              ThrowsMessage<LedgerError>(HasSubstr("封印した条件 2 はありません")));
  std::vector<SealedRule> changed = rules;
  changed[0].conditions = "--sum 10-17";
  // The typed set equals the altered text, so comparing those two alone would pass. The refusal
  // comes from the stored hash, which still belongs to 16-17.
  EXPECT_THAT(Refused([&] { RuleForAudit(changed, id, wider); }),
              ThrowsMessage<LedgerError>(HasSubstr("ハッシュと合いません")));

  // What cannot be a rule is refused and nothing is stored.
  const Conditions nothingKept =
      Typed({{ConditionOption::Sum, "27"}, {ConditionOption::Kind, "single"}});
  EXPECT_THAT(Refused([&] { SealRule(store, Conditions{}, "2026-12-19T09:00:00Z"); }),
              ThrowsMessage<LedgerError>(HasSubstr("封印する条件がありません")));
  // Only 9-9-9 adds up to 27, and its repeated digit is no "single".
  EXPECT_THAT(Refused([&] { SealRule(store, nothingKept, "2026-12-19T09:00:00Z"); }),
              ThrowsMessage<LedgerError>(HasSubstr("条件に合う数字が 1 つもない")));
  // A space in place of the "T" and no final "Z": the time is not in the form a seal takes.
  EXPECT_THROW(SealRule(store, sums, "2026-12-19 09:00:00"), LedgerError);
  // Only the seal from the start of the test is there, so none of the refused calls left a row.
  EXPECT_EQ(SealedRules(store).size(), 1u);
}

// A row another program wrote that no seal could have written is refused, naming it.
TEST_F(SealedRuleTest, ADamagedRuleRowIsRefusedNamingIt) {
  {
    Store store(path_);
    SealRule(store, Typed({{ConditionOption::Sum, "16-17"}}), "2026-12-18T09:00:00Z");
  }
  // With a single row, no WHERE is needed, and the "1" expected in the message is its id. The full
  // range 0-27 narrows nothing, and the second text repeats a kind.
  for (const char* sql : {"UPDATE sealed_rules SET conditions = '--sum 0-27'",
                          "UPDATE sealed_rules SET conditions = '--kind single,single'",
                          "UPDATE sealed_rules SET sealed_at = 'yesterday'"}) {
    const std::string copy = (dir_ / "damaged.sqlite").string();
    std::filesystem::remove(copy);
    std::filesystem::copy_file(path_, copy);
    SQLite::Database(copy, SQLite::OPEN_READWRITE).exec(sql);
    const Store store(copy, StoreAccess::ReadOnly);
    // Reading the rows is enough to throw, without `Verify`. Well-formed changes, as in the
    // tampering cases above, can be read and show up only as a broken link.
    EXPECT_THAT([&] { SealedRules(store); },
                ThrowsMessage<StoreError>(AllOf(HasSubstr("sealed_rules"), HasSubstr("1"))))
        << sql;
  }
}

}  // namespace
}  // namespace plimora
