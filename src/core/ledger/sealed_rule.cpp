/*
 * Stores condition sets as links of one hash chain shared with the forecasts, and reads, orders
 * and checks them again. Each link's hash covers its predecessor's, so SealRule first asks
 * LastSealHash for the chain's end. SealedRules checks the form of the rows but compares no
 * hashes; RuleForAudit recomputes the hash of the one rule it hands out. ForEachSeal and
 * LastSealHash must agree on the order, or a walk would meet the links in another order than they
 * were chained.
 */
#include "core/ledger/sealed_rule.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>

#include "core/common/calendar_date.h"
#include "core/common/message_format.h"
#include "core/ledger/messages.h"
#include "core/ledger/seal_hash.h"
#include "core/store/store.h"

namespace plimora {
namespace {

namespace m = msg::ledger;

// The schema whose migration brought the sealed rules.
constexpr int kRulesSchema = 3;

// Sealing, RuleHash and the audit all build their hash here; changing a label or line break would
// make every stored rule hash mismatch. The rule's place is not part of the text: only the
// previous hash ties it to the chain.
std::string HashOf(const std::string& conditions, const std::string& sealedAt,
                   const std::string& previousHash) {
  return Sha256Hex("plimora-rule 1\nconditions " + conditions + "\nsealed " + sealedAt +
                   "\nprevious " + previousHash + "\n");
}

bool IsHash(const std::string& text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

int64_t SealRule(Store& store, const Conditions& conditions, const std::string& sealedAt) {
  const std::optional<std::string> text = ConditionsText(conditions);
  // All refusals come before the Change below, so a refused rule leaves the store untouched.
  if (!text || KeptCount(KeptNumbers(conditions)) == 0) throw LedgerError(m::kRuleKeepsNothing);
  if (text->empty()) throw LedgerError(m::kNoConditionsToSeal);
  if (!IsSealTime(sealedAt)) throw LedgerError(FillMessage(m::kBadSealTimeFmt, {sealedAt}));
  int64_t id = 0;
  // The last hash is read inside the same Change as the insert; read earlier, it could be outdated
  // by another seal, and two links would name the same predecessor.
  store.Change(m::kWhatRule, [&](SQLite::Database& db) {
    const std::string previous = LastSealHash(db);
    // The place is the highest id among purchases and forecasts alike, or 0 in an empty ledger.
    SQLite::Statement insert(db,
                             "INSERT INTO sealed_rules (after_entry, conditions, sealed_at, "
                             "previous_hash, hash) VALUES ((SELECT coalesce(max(id), 0) FROM "
                             "ledger_entries), ?, ?, ?, ?)");
    insert.bind(1, *text);
    insert.bind(2, sealedAt);
    insert.bind(3, previous);
    insert.bind(4, HashOf(*text, sealedAt, previous));
    insert.exec();
    id = db.getLastInsertRowid();
  });
  return id;
}

std::vector<SealedRule> SealedRules(const Store& store) {
  std::vector<SealedRule> rules;
  // An older store has no such table, so the query would fail.
  if (store.SchemaVersion() < kRulesSchema) return rules;
  store.Read([&](const SQLite::Database& db) {
    SQLite::Statement q(db,
                        "SELECT id, after_entry, conditions, sealed_at, previous_hash, hash "
                        "FROM sealed_rules ORDER BY id");
    constexpr const char* kTable = "sealed_rules";
    while (q.executeStep()) {
      const std::optional<int64_t> id = StoredInteger(q.getColumn(0), 1, INT64_MAX);
      // The id is checked first because later messages name the row by it; a bad one is shown as
      // its raw column text.
      if (!id) store.Damaged(kTable, q.getColumn(0).getString(), m::kStoredBadId);
      const std::string row = std::to_string(*id);
      SealedRule& rule = rules.emplace_back();
      rule.id = *id;
      const std::optional<int64_t> after = StoredInteger(q.getColumn(1), 0, INT64_MAX);
      if (!after) store.Damaged(kTable, row, m::kStoredBadPlace);
      rule.afterEntry = *after;
      // SQLite would silently convert a number to text in getString, so the stored type is checked
      // before reading.
      for (const int column : {2, 3, 4, 5}) {
        if (!q.getColumn(column).isText()) store.Damaged(kTable, row, m::kStoredBadText);
      }
      rule.conditions = q.getColumn(2).getString();
      // Parsed only as a check: the stored text itself is kept, since the hash covers its exact
      // characters.
      if (!ReadConditionsText(rule.conditions)) {
        store.Damaged(kTable, row, m::kStoredBadConditions);
      }
      rule.sealedAt = q.getColumn(3).getString();
      if (!IsSealTime(rule.sealedAt)) store.Damaged(kTable, row, m::kStoredBadSealTime);
      rule.previousHash = q.getColumn(4).getString();
      rule.hash = q.getColumn(5).getString();
    }
  });
  return rules;
}

std::string RuleHash(const SealedRule& rule) {
  return HashOf(rule.conditions, rule.sealedAt, rule.previousHash);
}

RuleToAudit RuleForAudit(const std::vector<SealedRule>& rules, int64_t id,
                         const std::optional<Conditions>& given) {
  const auto found =
      std::find_if(rules.begin(), rules.end(), [id](const SealedRule& r) { return r.id == id; });
  if (found == rules.end()) throw LedgerError(FillMessage(m::kNoRuleFmt, {std::to_string(id)}));
  const SealedRule& rule = *found;
  // Its own hash first: a stored text changed afterwards is no seal of anything.
  if (!IsHash(rule.hash) || RuleHash(rule) != rule.hash) {
    throw LedgerError(FillMessage(m::kRuleChangedFmt, {std::to_string(id)}));
  }
  const std::optional<Conditions> conditions = ReadConditionsText(rule.conditions);
  // The seal's UTC time can fall on the next day in Japan: 2026-12-18T15:00:00Z gives 20261219.
  const std::optional<int> day = JapanDayOf(rule.sealedAt);
  if (!conditions || !day) throw LedgerError(FillMessage(m::kRuleChangedFmt, {std::to_string(id)}));
  RuleToAudit audit{rule, *conditions, *day};
  if (given) {
    // The given conditions are written as text and hashed with the sealed time and link, so they
    // match when that text equals the sealed one.
    const std::optional<std::string> text = ConditionsText(*given);
    if (!text || HashOf(*text, rule.sealedAt, rule.previousHash) != rule.hash) {
      throw LedgerError(FillMessage(
          m::kRuleMismatchFmt,
          {std::to_string(id), text && !text->empty() ? *text : std::string(m::kNoConditionsGiven),
           rule.conditions}));
    }
  }
  return audit;
}

void ForEachSeal(const std::vector<LedgerEntry>& entries, const std::vector<SealedRule>& rules,
                 const std::function<void(const LedgerEntry&)>& forecast,
                 const std::function<void(const SealedRule&)>& rule) {
  // In the order LastSealHash reads the last link, whatever a changed row says.
  std::vector<const SealedRule*> ordered;
  // Pointers avoid copying the rules and leave the caller's vector in its own order.
  for (const SealedRule& r : rules) ordered.push_back(&r);
  std::stable_sort(ordered.begin(), ordered.end(), [](const SealedRule* a, const SealedRule* b) {
    return a->afterEntry != b->afterEntry ? a->afterEntry < b->afterEntry : a->id < b->id;
  });
  auto next = ordered.begin();
  // The entries are not sorted here: the merge relies on them coming by ascending id.
  for (const LedgerEntry& e : entries) {
    if (e.kind != EntryKind::Forecast) continue;
    // The comparison is strict, so a rule placed at a forecast's own id waits until after it.
    // Forecasts 3 and 7 with rules placed at 3, 5 and 7 give forecast 3, rules at 3 and 5,
    // forecast 7, rule at 7.
    for (; next != ordered.end() && (*next)->afterEntry < e.id; ++next) rule(**next);
    forecast(e);
  }
  for (; next != ordered.end(); ++next) rule(**next);
}

// Forecasts count as rule 0 and stored rule ids start at 1, so at an equal place the newest rule
// wins: forecast 7 with rules 2 and 3 placed at 7 yields the hash of rule 3. Purchases are left
// out, as they carry no link.
std::string LastSealHash(SQLite::Database& db) {
  // A rule sealed after entry N comes after forecast N and before forecast N + 1.
  SQLite::Statement last(db,
                         "SELECT hash FROM (SELECT id AS place, 0 AS rule, hash FROM "
                         "ledger_entries WHERE kind = 1 UNION ALL SELECT after_entry, id, hash "
                         "FROM sealed_rules) ORDER BY place DESC, rule DESC LIMIT 1");
  return last.executeStep() ? last.getColumn(0).getString() : "";
}

}  // namespace plimora
