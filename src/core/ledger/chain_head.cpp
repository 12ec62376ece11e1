/*
 * Finds the hash of the newest seal and tells whether a hash noted earlier is still carried by
 * some seal. KeptHeadProblem only searches the stored hashes and recomputes none; that is the work
 * of Ledger::Verify.
 */
#include "core/ledger/chain_head.h"

#include <algorithm>

#include "core/common/message_format.h"

namespace plimora {
namespace {

constexpr const char* kNotAHash = "鎖の先頭は 64 桁の 16 進数（0-9、a-f）で指定してください。";
/// %1 the head kept.
constexpr const char* kHeadMissingFmt =
    "控えておいた鎖の先頭 %1 を持つ封印済みの予想も条件もありません。その封印か、それより前の"
    "封印が削除されたか、封印し直されています。";

}  // namespace

std::string ChainHead(const std::vector<LedgerEntry>& entries,
                      const std::vector<SealedRule>& rules) {
  // Each callback overwrites the value, so the hash of the last seal visited is what remains.
  std::string head;
  ForEachSeal(
      entries, rules, [&](const LedgerEntry& e) { head = e.hash; },
      [&](const SealedRule& r) { head = r.hash; });
  return head;
}

std::optional<std::string> KeptHeadProblem(const std::vector<LedgerEntry>& entries,
                                           const std::vector<SealedRule>& rules,
                                           const std::string& keptHead) {
  std::string head = keptHead;
  // Hashes are compared as lower-case text, so a head typed in capitals is folded before the test
  // and the search.
  std::transform(head.begin(), head.end(), head.begin(),
                 [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c; });
  const bool hex = head.size() == 64 && std::all_of(head.begin(), head.end(), [](char c) {
                     return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                   });
  if (!hex) return std::string(kNotAHash);
  for (const LedgerEntry& e : entries) {
    if (e.kind == EntryKind::Forecast && e.hash == head) return std::nullopt;
  }
  for (const SealedRule& r : rules) {
    if (r.hash == head) return std::nullopt;
  }
  return FillMessage(kHeadMissingFmt, {head});
}

}  // namespace plimora
