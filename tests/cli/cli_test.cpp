// Runs the built plimora-cli on real files in a temporary folder and checks its output, its exit
// status and the files it leaves behind.

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "../common/sheet_measure.h"
#include "core/analysis/messages.h"
#include "core/backtest/proposal_summary.h"
#include "core/common/calendar_date.h"
#include "core/common/cp932.h"
#include "core/common/file_io.h"
#include "core/common/settings_file.h"
#include "core/common/version.h"
#include "core/database/draw_database.h"
#include "core/database/result_download.h"
#include "core/store/store.h"
#include "core/workbench/document.h"
#include "core/workbench/lottery.h"
#include "core/workbench/messages.h"

extern char** environ;

namespace plimora {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::json;

/// Today's local date as the tool reads it, "YYYY-MM-DD".
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[16] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

/// The text with its CR LF as LF, as the UTF-8 exports are written.
std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

size_t CountLines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("plimora_cli_") + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Path(const std::string& name) const { return dir_ / name; }

  // Runs plimora-cli in the test folder with a clean environment: the user's settings folder is
  // the test folder, and no proxy can redirect loopback requests. Standard output goes to
  // `stdoutPath` (opened with `stdoutFlags`, as a shell's > or >> would) instead of being
  // captured when one is given.
  // `whileRunning` is called with the process id once it runs, before its output is read.
  RunResult Run(const std::vector<std::string>& args, const char* stdoutPath = nullptr,
                const std::function<void(pid_t)>& whileRunning = {},
                int stdoutFlags = O_WRONLY) const {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string var = *e;
      const std::string name = var.substr(0, var.find('='));
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
      if (lower.find("proxy") != std::string::npos || name == "HOME" || name == "XDG_CONFIG_HOME") {
        continue;
      }
      env.push_back(var);
    }
    env.push_back("HOME=" + dir_.string());
    env.push_back("XDG_CONFIG_HOME=" + (dir_ / "config").string());
    env.push_back("NO_PROXY=127.0.0.1,localhost");
    env.push_back("no_proxy=127.0.0.1,localhost");

    std::vector<char*> argv{const_cast<char*>(PLIMORA_CLI_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    EXPECT_EQ(::pipe2(outPipe, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(errPipe, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutPath != nullptr) {
      posix_spawn_file_actions_addopen(&actions, 1, stdoutPath, stdoutFlags, 0666);
    } else {
      posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    }
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, PLIMORA_CLI_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    RunResult result;
    EXPECT_EQ(spawned, 0) << std::strerror(spawned);
    if (spawned == 0) {
      if (whileRunning) whileRunning(pid);
      pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
      std::string* sinks[2] = {&result.out, &result.err};
      int open = 2;
      while (open > 0 && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
          if (fds[i].fd < 0 || fds[i].revents == 0) continue;
          char buffer[4096];
          const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
          if (n > 0) {
            sinks[i]->append(buffer, static_cast<size_t>(n));
          } else {
            fds[i].fd = -1;
            --open;
          }
        }
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    return result;
  }

  // A run that must succeed; its standard output.
  std::string Ok(const std::vector<std::string>& args) const {
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(args) << "\n" << r.err;
    return r.out;
  }

  Document LoadDoc(const std::string& name) const {
    Document doc;
    doc.LoadFile(Path(name).string());
    return doc;
  }

  fs::path dir_;
};

constexpr const char* kAll = "0123456789";

TEST_F(CliTest, BoxWithKReductionKeepsOneOrderingOfEachCombination) {
  const std::string text = Ok({"generate", "-o", "a.plm", "--hundreds", kAll, "--tens", kAll,
                               "--ones", kAll, "--bet", "box", "--k-reduce"});
  // The 210 pattern lines, then what they buy.
  EXPECT_EQ(CountLines(text), 211u);
  EXPECT_THAT(text, ::testing::EndsWith(
                        "\n210 口 = 210 組合せ：当選確率 99.0 %（無作為の 210 組合せと同じ）、"
                        "代金 42,000 円\n"));
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_THAT(text, ::testing::StartsWith("00001:   [ "));

  const Json doc = Json::parse(Ok({"show", "a.plm", "--json"}));
  const std::vector<std::string> keys = {"PPX",
                                         "PPY",
                                         "m_nPrintAdjustX",
                                         "m_nPrintAdjustY",
                                         "PTY",
                                         "m_strPatternText",
                                         "m_strResultText",
                                         "m_nCountBefore",
                                         "m_nCountAfter",
                                         "m_strDrawNumber",
                                         "m_strPrize",
                                         "m_nHit",
                                         "m_strAmount",
                                         "m_strTotal",
                                         "BKU",
                                         "BKE",
                                         "NKU",
                                         "NKE",
                                         "BIN",
                                         "m_nSelect",
                                         "m_nBetType",
                                         "m_bKReduceBox",
                                         "m_bKReduceSet",
                                         "m_bExcludeAll",
                                         "m_bExcludeDouble",
                                         "m_bExcludeSingle",
                                         "m_strWinNumber",
                                         "m_patterns",
                                         "m_miniPatterns",
                                         "m_hitList"};
  std::vector<std::string> seen;
  for (const auto& [key, value] : doc.items()) {
    if (key != "proposal") seen.push_back(key);  // what the list buys, beside the members
  }
  EXPECT_THAT(seen, ::testing::UnorderedElementsAreArray(keys));

  ASSERT_EQ(doc["m_patterns"].size(), 210u);
  std::set<std::string> combinations;
  for (const auto& key : doc["m_patterns"]) {
    std::string sorted = key.get<std::string>();
    ASSERT_EQ(sorted.size(), 3u);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_FALSE(sorted[0] == sorted[2]) << "no all-same numbers under box";
    combinations.insert(sorted);
  }
  EXPECT_EQ(combinations.size(), 210u);
  EXPECT_EQ(doc["m_nCountBefore"], 990);
  EXPECT_EQ(doc["m_nCountAfter"], 210);
  EXPECT_EQ(doc["m_nBetType"], 1);
  EXPECT_EQ(doc["m_bKReduceBox"], 1);
  EXPECT_EQ(doc["m_bExcludeAll"], 1);
  EXPECT_EQ(doc["m_nSelect"], Json(std::vector<int>(30, 1)));
  EXPECT_EQ(doc["m_strAmount"], Json(std::vector<std::string>(5, "0")));
  // Texts as stored: the pattern text keeps its CR LF.
  const std::string stored = doc["m_strPatternText"];
  EXPECT_THAT(stored, ::testing::EndsWith(" ]\r\n"));
  // The JSON shows what the file holds.
  const Document file = LoadDoc("a.plm");
  EXPECT_EQ(stored, file.m_strPatternText);
  EXPECT_EQ(doc["m_patterns"][0], PatternKey(file.m_patterns[0]));
}

TEST_F(CliTest, GenerateTakesPrintSettingsAndAddMode) {
  fs::create_directories(Path("config/plimora"));
  WriteAll(Path("config/plimora/plimorasys.ini"), "[PS]\nNKU=5\nPPX=-20\n");
  WriteAll(Path("other.ini"), "[PS]\nBIN=0\n");
  Ok({"generate", "-o", "a.plm", "--tens", "12", "--ones", "23", "--bet", "mini"});
  Ok({"generate", "-o", "b.plm", "--hundreds", "1", "--tens", "1", "--ones", "1", "--settings",
      "other.ini"});
  const Document a = LoadDoc("a.plm");
  EXPECT_EQ(a.NKU, 5);
  EXPECT_EQ(a.PPX, -20);
  EXPECT_EQ(a.BIN, 1);
  EXPECT_EQ(LoadDoc("b.plm").BIN, 0);
  EXPECT_EQ(LoadDoc("b.plm").NKU, 2);
  EXPECT_EQ(a.m_miniPatterns, (PatternList2{{1, 2}, {1, 3}, {2, 2}, {2, 3}}));

  // Add mode appends a second run of the same selection and adds up the counts before reduction.
  const std::string text = Ok({"generate", "-o", "c.plm", "--add-to", "a.plm", "--tens", "12",
                               "--ones", "23", "--bet", "mini", "--exclude-double"});
  const Document c = LoadDoc("c.plm");
  EXPECT_EQ(c.m_miniPatterns,
            (PatternList2{{1, 2}, {1, 3}, {2, 2}, {2, 3}, {1, 2}, {1, 3}, {2, 3}}));
  EXPECT_EQ(c.m_nCountBefore, 8);
  EXPECT_EQ(c.m_nCountAfter, 7);
  EXPECT_EQ(c.NKU, 5);
  EXPECT_THAT(text, HasSubstr("00007:   [ 23 ]\n"));
}

TEST_F(CliTest, SeedsReproduceRandomChoices) {
  auto generate = [&](const std::string& out, const std::string& seed) {
    Ok({"generate", "-o", out, "--hundreds", kAll, "--tens", kAll, "--ones", kAll, "--bet", "set",
        "--k-reduce", "--seed", seed});
    return ReadAll(Path(out));
  };
  EXPECT_EQ(generate("s1.plm", "1"), generate("s1b.plm", "1"));
  EXPECT_NE(generate("s1.plm", "1"), generate("s2.plm", "18446744073709551615"));

  auto extract = [&](const std::vector<std::string>& extra, const std::string& out) {
    std::vector<std::string> args = {"extract", "s1.plm", "-o", out};
    args.insert(args.end(), extra.begin(), extra.end());
    return Ok(args);
  };
  const std::string input = ReadAll(Path("s1.plm"));
  const std::string first = extract({"--count", "20", "--seed", "7"}, "e1.plm");
  EXPECT_EQ(first, extract({"--count", "20", "--seed", "7"}, "e2.plm"));
  EXPECT_EQ(ReadAll(Path("e1.plm")), ReadAll(Path("e2.plm")));
  EXPECT_NE(first, extract({"--count", "20", "--seed", "8"}, "e3.plm"));
  EXPECT_EQ(CountLines(first), 22u) << "20 patterns, the cut and the proposal line";
  EXPECT_EQ(ReadAll(Path("s1.plm")), input) << "-o leaves the input alone";

  // Axis digits 1, 2, 3 on every number, one pattern to keep: one holding at least two of them.
  Ok({"generate", "-o", "s1.plm", "--hundreds", kAll, "--tens", kAll, "--ones", kAll});
  const std::string axis = extract({"--axis", "1,2,3", "--seed", "3", "--count", "1"}, "x.plm");
  ASSERT_EQ(CountLines(axis), 3u) << "1 pattern, the cut and the proposal line";
  const Pattern3 kept = LoadDoc("x.plm").m_patterns.at(0);
  EXPECT_GE((kept.hundreds == 1) + (kept.tens == 2) + (kept.ones == 3), 2) << axis;
}

TEST_F(CliTest, DeleteAndBetSwitchKeepNumbering) {
  Ok({"generate", "-o", "a.plm", "--hundreds", "1", "--tens", "23", "--ones", "45"});
  // 124 125 134 135 → deleting number 1 renumbers the rest.
  EXPECT_EQ(Ok({"delete", "a.plm", "--number", "1"}),
            "00001:   [ 125 ]\n00002:   [ 134 ]\n00003:   [ 135 ]\n"
            "4 口 = 4 組合せ → 3 口 = 3 組合せ：当選確率 0.4 % → 0.3 %、代金 800 円 → 600 円\n"
            "3 口 = 3 組合せ：当選確率 0.3 %（無作為の 3 組合せと同じ）、代金 600 円\n");
  EXPECT_EQ(Ok({"bet", "a.plm", "mini"}),
            "00001:   [ 25 ]\n00002:   [ 34 ]\n00003:   [ 35 ]\n"
            "3 口 = 3 組合せ：当選確率 3.0 %（無作為の 3 組合せと同じ）、代金 600 円\n");
  const Document doc = LoadDoc("a.plm");
  EXPECT_EQ(doc.m_nBetType, BET_MINI);
  EXPECT_EQ(doc.m_patterns.size(), 3u) << "the 3-digit list stays";
  EXPECT_EQ(Ok({"bet", "a.plm", "straight", "-o", "b.plm"}),
            "00001:   [ 125 ]\n00002:   [ 134 ]\n00003:   [ 135 ]\n"
            "3 口 = 3 組合せ：当選確率 0.3 %（無作為の 3 組合せと同じ）、代金 600 円\n");
  EXPECT_EQ(LoadDoc("a.plm").m_nBetType, BET_MINI);
}

TEST_F(CliTest, JudgeWithPrizesAndAmounts) {
  // Box list 122 123 132 133.
  Ok({"generate", "-o", "a.plm", "--hundreds", "1", "--tens", "23", "--ones", "23", "--bet",
      "box"});
  const std::string out = Ok({"judge", "a.plm", "--winning", "321", "--draw", "1746", "--prize",
                              "box=10,000", "--prize", "straight=1,5"});
  EXPECT_EQ(out,
            "\n<ストレート>\nなし\n"
            "\n<ボックス>\n00002:   [ 123 ]\n00003:   [ 132 ]\n"
            "\n<セットストレート>\nなし\n"
            "\n<セットボックス>\nなし\n"
            "\n<ミニ>\nなし\n"
            "straight 1,5 x 0 = 0\n"
            "box 10,000 x 2 = 20,000\n"
            "set-straight 0 x 0 = 0\n"
            "set-box 0 x 0 = 0\n"
            "mini 0 x 0 = 0\n"
            "total 20,000\n");
  const Document doc = LoadDoc("a.plm");
  EXPECT_EQ(doc.m_hitList, (std::vector<int32_t>{0, 2, 2, 0}));
  EXPECT_EQ(doc.m_strWinNumber, "321");
  EXPECT_EQ(doc.m_strDrawNumber, "1746");
  EXPECT_EQ(doc.m_strAmount[PRIZE_BOX], "20,000");
  EXPECT_EQ(doc.m_strTotal, "20,000");

  // Switching to mini judges the mini list 22 23 32 33 again by 21: no hit; what was typed
  // stays. Then a mini prize at its limit.
  Ok({"bet", "a.plm", "mini"});
  const Document switched = LoadDoc("a.plm");
  EXPECT_EQ(switched.m_hitList, (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(switched.m_strWinNumber, "321");
  EXPECT_EQ(switched.m_strPrize[PRIZE_BOX], "10,000");
  EXPECT_EQ(switched.m_strTotal, "0");
  const std::string mini =
      Ok({"judge", "a.plm", "--winning", "923", "--prize", "mini=4,000,000", "-o", "m.plm"});
  EXPECT_THAT(mini, HasSubstr("\n<ミニ>\n00002:   [ 23 ]\n"));
  EXPECT_THAT(mini, HasSubstr("mini 4,000,000 x 1 = 4,000,000\ntotal 4,000,000\n"));
  EXPECT_EQ(LoadDoc("m.plm").m_hitList, (std::vector<int32_t>{0, 5, 0, 0}));
  // Without options the judge takes the document's own winning number again.
  EXPECT_THAT(Ok({"judge", "m.plm"}), HasSubstr("00002:   [ 23 ]"));
}

// Every refusal and usage error: the exit status, the exact message, and the files untouched.
TEST_F(CliTest, RefusalsAndUsageErrors) {
  Ok({"generate", "-o", "full.plm", "--hundreds", kAll, "--tens", kAll, "--ones", kAll});
  Ok({"generate", "-o", "mini.plm", "--tens", "1", "--ones", "2", "--bet", "mini"});
  Ok({"generate", "-o", "empty.plm", "--hundreds", "1", "--tens", "1", "--ones", "2",
      "--exclude-double"});
  WriteAll(Path("damaged.plm"), ReadAll(Path("full.plm")).substr(0, 100));
  Ok({"db", "add", "1745", "123"});
  const std::map<std::string, std::string> before = {
      {"full.plm", ReadAll(Path("full.plm"))},
      {"mini.plm", ReadAll(Path("mini.plm"))},
      {"empty.plm", ReadAll(Path("empty.plm"))},
      {"damaged.plm", ReadAll(Path("damaged.plm"))},
      {"Numbers3DB.dat", ReadAll(Path("Numbers3DB.dat"))}};

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;  // exact for refusals; a part of it otherwise
  };
  const Case cases[] = {
      {{"generate", "-o", "n.plm", "--hundreds", "1", "--ones", "2"},
       1,
       "数字が正しく選択されていません。"},
      {{"generate", "-o", "n.plm", "--tens", "1", "--ones", "2", "--bet", "box"},
       1,
       "数字が正しく選択されていません。"},
      // A refusal of an option's value names it, the value and what is allowed.
      {{"extract", "full.plm", "--count", "0"},
       1,
       "入力された数値は正しくありません。\nplimora-cli: --count 0: 1から999まで"},
      {{"extract", "full.plm", "--count", "1000"},
       1,
       "作成されたパターン数より少ない口数を入力してください。\n"
       "plimora-cli: --count 1000: 1から999まで"},
      {{"extract", "full.plm", "--count", "1000", "--axis", "1,2,3"},
       1,
       "作成されたパターン数より少ない口数を入力してください。\n"
       "plimora-cli: --count 1000: 1から999まで"},
      {{"extract", "empty.plm", "--count", "1"}, 1, "パターンを作成してください。"},
      // The axis dialog wants one digit in each of its three fields.
      {{"extract", "full.plm", "--count", "5", "--axis", ",2,3"},
       1,
       "軸数字を指定してください。\nplimora-cli: --axis ,2,3: 桁ごとに数字を1個ずつ（例：1,2,3）"},
      {{"extract", "full.plm", "--count", "5", "--axis", "10,2,3"},
       1,
       "数字が正しく入力されていません。\n"
       "plimora-cli: --axis 10,2,3: 桁ごとに数字を1個ずつ（例：1,2,3）"},
      {{"db", "list", "--host", "127.0.0.1:"},
       1,
       "--host の値 \"127.0.0.1:\" は正しくありません。「:」の後にポート番号がありません。"},
      {{"extract", "mini.plm", "--count", "1", "--axis", "1,1,2"},
       1,
       "申込タイプがミニのときは軸数字抽出はできません。"},
      {{"extract", "empty.plm", "--count", "1", "--axis", "1,1,2"},
       1,
       "パターンを作成してください。"},
      {{"delete", "full.plm", "--number", "1001"},
       1,
       "入力された数値は正しくありません。\nplimora-cli: --number 1001: 1から1000まで"},
      {{"delete", "empty.plm", "--number", "1"}, 1, "パターンを作成してください。"},
      {{"judge", "full.plm", "--winning", "12"},
       1,
       "数字が正しく入力されていません。\nplimora-cli: --winning 12: 3桁の数字（000から999）"},
      {{"judge", "full.plm", "--winning", "1234"},
       1,
       "数字が正しく入力されていません。\nplimora-cli: --winning 1234: 3桁の数字（000から999）"},
      {{"judge", "full.plm", "--winning", "123", "--prize", "box=37.800"},
       1,
       "入力された数値は正しくありません。\n"
       "plimora-cli: --prize box=37.800: 数字とカンマだけで、150,000,000円まで"},
      {{"judge", "full.plm", "--winning", "123", "--prize", "mini=4,000,001"},
       1,
       "入力された数値は正しくありません。\n"
       "plimora-cli: --prize mini=4,000,001: 数字とカンマだけで、4,000,000円まで"},
      {{"judge", "empty.plm", "--winning", "123"}, 1, "パターンを作成してください。"},
      {{"judge", "full.plm", "--draw", "0"}, 1, "入力された値は正しくありません。"},
      {{"download", ""}, 1, "開催回を入力してください。"},
      {{"download", "abc"}, 1, "入力された値は正しくありません。"},
      {{"db", "download", ""}, 1, "開催回を入力してください。"},
      {{"db", "add", "1746", "12"},
       1,
       "数字が正しく入力されていません。\nplimora-cli: WIN 12: 3桁の数字（000から999）"},
      {{"db", "add", "1746", "1234"},
       1,
       "数字が正しく入力されていません。\nplimora-cli: WIN 1234: 3桁の数字（000から999）"},
      {{"db", "add", "1745", "999"}, 1, "開催回が重複しています。"},
      {{"db", "add", "abc", "999"},
       1,
       "開催回は 1 以上の整数で入力してください。\nplimora-cli: DRAW abc: 1以上の整数"},
      {{"db", "add", "0", "999"},
       1,
       "開催回は 1 以上の整数で入力してください。\nplimora-cli: DRAW 0: 1以上の整数"},
      {{"db", "add", "17.5", "999"},
       1,
       "開催回は 1 以上の整数で入力してください。\nplimora-cli: DRAW 17.5: 1以上の整数"},
      {{"db", "change", "2", "1746", "999"}, 1, "更新するデータを選択してください。"},
      {{"db", "change", "0", "1746", "999"}, 1, "更新するデータを選択してください。"},
      // Usage errors.
      {{}, 2, "usage:"},
      {{"frobnicate"}, 2, "unknown command"},
      {{"db", "drop"}, 2, "unknown db subcommand"},
      {{"generate", "--tens", "1", "--ones", "1"}, 2, "-o"},
      {{"generate", "-o", "n.plm", "--tens", "1a", "--ones", "1"}, 2, "--tens"},
      {{"generate", "-o", "n.plm", "--bet", "lucky"}, 2, "lucky"},
      {{"show", "full.plm", "--color"}, 2, "--color"},
      {{"show"}, 2, "FILE.plm"},
      {{"extract", "full.plm", "--count"}, 2, "--count"},
      {{"extract", "full.plm", "--count", "x"}, 2, "--count"},
      {{"extract", "full.plm", "--count", "5", "--axis", "1,2"}, 2, "--axis"},
      {{"extract", "full.plm", "--count", "5", "--seed", "-1"}, 2, "--seed"},
      {{"judge", "full.plm", "--prize", "jackpot=1"}, 2, "jackpot"},
      {{"bet", "full.plm"}, 2, "straight|box|set|mini"},
      {{"db", "change", "x", "1746", "123"}, 2, "ROW"},
      {{"db", "add", "1746"}, 2, "DRAW WIN"},
      // A near miss names the nearest word; a missing value or a repeat names the option.
      {{"genrate", "-o", "n.plm"}, 2, "unknown command 'genrate'; did you mean generate?"},
      {{"db", "lst"}, 2, "unknown db subcommand 'lst'; did you mean list?"},
      {{"extract", "full.plm", "--cuont", "5"}, 2, "unknown option --cuont; did you mean --count?"},
      {{"show", "full.plm", "--jsno"}, 2, "did you mean --json?"},
      {{"extract", "full.plm"}, 2, "missing option --count"},
      {{"extract", "full.plm", "--count", "1", "--count", "2"}, 2, "option --count given twice"},
      {{"--db", "a.dat", "db", "list", "--db", "b.dat"}, 2, "option --db given twice"},
      {{"help", "frobnicate"}, 2, "unknown command 'frobnicate'"},
      // Files that cannot be read.
      {{"show", "missing.plm"}, 3, "missing.plm"},
      {{"show", "damaged.plm"}, 3, "damaged.plm: "},
      {{"show", "Numbers3DB.dat"},
       3,
       "Numbers3DB.dat は文書（.plm）ではなく、当選データベースのファイルです（1 回分）。"
       "中身は plimora-cli db list --db Numbers3DB.dat で見られます。"},
      {{"generate", "-o", "n.plm", "--hundreds", "1", "--tens", "2", "--ones", "3", "--settings",
        "nowhere/s.ini"},
       3,
       "nowhere/s.ini: 設定ファイルのフォルダがありません。"},
      {{"judge", "damaged.plm", "--winning", "123"}, 3, ""},
      {{"db", "list", "--db", "nowhere/Numbers3DB.dat"}, 3, "nowhere"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.status, c.status) << what << "\n" << r.err;
    if (c.status == 1) {
      EXPECT_EQ(r.err, c.message + "\n") << what;
      EXPECT_EQ(r.out, "") << what;
    } else {
      EXPECT_THAT(r.err, HasSubstr(c.message)) << what;
      EXPECT_FALSE(r.err.empty()) << what;
    }
  }
  for (const auto& [name, bytes] : before) EXPECT_EQ(ReadAll(Path(name)), bytes) << name;
  EXPECT_FALSE(fs::exists(Path("n.plm")));
}

// A script must learn when the output it asked for never arrived.
TEST_F(CliTest, OutputThatCannotBeWrittenIsAFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Ok({"generate", "-o", "a.plm", "--hundreds", "1", "--tens", "23", "--ones", "45"});
  const std::vector<std::vector<std::string>> commands = {
      {"show", "a.plm", "--json"},
      {"generate", "-o", "b.plm", "--hundreds", "1", "--tens", "2", "--ones", "3"},
  };
  for (const auto& args : commands) {
    const RunResult r = Run(args, "/dev/full");
    EXPECT_EQ(r.status, 3) << ::testing::PrintToString(args);
    EXPECT_THAT(r.err, HasSubstr("standard output"));
  }
}

TEST_F(CliTest, HelpOnEveryLevel) {
  const std::vector<std::vector<std::string>> levels = {
      {"--help"},
      {"generate", "--help"},
      {"show", "--help"},
      {"extract", "--help"},
      {"delete", "--help"},
      {"bet", "--help"},
      {"judge", "--help"},
      {"download", "--help"},
      {"marks", "--help"},
      {"report", "--help"},
      {"print-settings", "--help"},
      {"db", "--help"},
      {"db", "list", "--help"},
      {"db", "add", "--help"},
      {"db", "change", "--help"},
      {"db", "download", "--help"},
      {"db", "update", "--help"},
      {"extract", "-h"},
      {"db", "update", "-h"},
      {"predict", "digits", "-h"},
      {"help"},
      {"help", "extract"},
      {"help", "db"},
      {"help", "db", "update"},
      {"--db", "x.dat", "help", "db", "update"},
      {"--db", "x.dat", "db", "list", "--help"},
      // --help wins over mistakes in the rest of the line.
      {"extract", "--count", "x", "--help"},
      {"extract", "--cuont", "--help"}};
  for (const auto& args : levels) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(args);
    EXPECT_THAT(r.out, ::testing::StartsWith("usage: plimora-cli"))
        << ::testing::PrintToString(args);
  }
  EXPECT_THAT(Run({"--help"}).out, HasSubstr("  db "));
  EXPECT_THAT(Run({"--help"}).out, HasSubstr("docs/cli.md"));
  EXPECT_THAT(Run({"db", "--help"}).out, HasSubstr("  update "));
  EXPECT_EQ(Run({"help", "db", "update"}).out, Run({"db", "update", "--help"}).out);
}

// "What did I win?": a draw the database holds needs no server, the prizes come from a payouts
// file, and a download without a host names both ways to set one.
TEST_F(CliTest, JudgeUsesTheStoredWinningNumberAndAPayoutsFile) {
  Ok({"db", "add", "1033", "045"});
  Ok({"generate", "-o", "a.plm", "--hundreds", "04", "--tens", "04", "--ones", "5", "--bet",
      "box"});
  const std::string document = ReadAll(Path("a.plm"));
  WriteAll(
      Path("pay.csv"),
      "draw_number,winning_number,ストレート賞金,ボックス賞金,セット(ストレート)賞金,"
      "セット(ボックス)賞金,ミニ賞金\n1033,045,1000,37800,3000,4000,500\n1034,999,1,1,1,1,1\n");
  // No server answers on port 1: the stored number is used without asking it.
  const Json judged = Json::parse(Ok({"judge", "a.plm", "--draw", "1033", "--prizes-from",
                                      "pay.csv", "--host", "127.0.0.1:1", "--json"}));
  EXPECT_EQ(judged["winningNumber"], "045");
  EXPECT_EQ(judged["winningFrom"], "database");
  EXPECT_EQ(judged["hits"], Json::parse("[0,2,0,0,0]"));
  EXPECT_EQ(judged["prizes"][1], "37,800");
  EXPECT_EQ(judged["total"], "75,600");
  EXPECT_EQ(LoadDoc("a.plm").m_strTotal, "75,600");

  WriteAll(Path("a.plm"), document);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--draw", "1034", "--winning", "111", "--prizes-from", "pay.csv"},
       1,
       "pay.csv の第 1034 回の当選数字「999」が、判定する当選数字「111」と違います。"},
      {{"--draw", "1035", "--winning", "111", "--prizes-from", "pay.csv"},
       1,
       "pay.csv に第 1035 回の賞金がありません。"},
      {{"--draw", "1999"},
       3,
       "結果サーバーが設定されていません。plimorasys.ini の [DL] セクションに resultsHost "
       "を設定してください。\nplimora-cli: --host HOST[:PORT] で指定するか、設定ファイル " +
           (dir_ / "config/plimora/plimorasys.ini").string() +
           " の [DL] セクションに resultsHost=HOST[:PORT] を書いてください。"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"judge", "a.plm"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(args);
    EXPECT_EQ(r.err, c.message + "\n");
    EXPECT_EQ(ReadAll(Path("a.plm")), document);
  }
}

// --json on the commands that change a list prints what the list holds afterwards.
TEST_F(CliTest, ListCommandsPrintJson) {
  const Json generated = Json::parse(
      Ok({"generate", "-o", "a.plm", "--hundreds", "12", "--tens", "3", "--ones", "45", "--json"}));
  EXPECT_EQ(generated["betType"], "straight");
  EXPECT_EQ(generated["patterns"], Json::parse(R"(["134","135","234","235"])"));
  EXPECT_EQ(generated["countAfter"], 4);
  EXPECT_EQ(Json::parse(Ok({"delete", "a.plm", "--number", "1", "--json"}))["patterns"],
            Json::parse(R"(["135","234","235"])"));
  const Json mini = Json::parse(Ok({"bet", "a.plm", "mini", "--json"}));
  EXPECT_EQ(mini["betType"], "mini");
  EXPECT_EQ(mini["patterns"], Json::parse(R"(["35","34"])"));
  EXPECT_EQ(Json::parse(Ok({"extract", "a.plm", "--count", "1", "--json"}))["patterns"].size(), 1u);
  EXPECT_EQ(Ok({"db", "add", "7", "123", "--json"}),
            "{\"drawNumber\":\"7\",\"winningNumber\":\"123\",\"added\":true}\n");
}

// A word after the command is its argument even when it spells another command.
TEST_F(CliTest, ArgumentsNamedLikeCommandsAreArguments) {
  Ok({"generate", "-o", "list", "--hundreds", "1", "--tens", "2", "--ones", "3"});
  EXPECT_THAT(Ok({"show", "list"}), HasSubstr("00001:   [ 123 ]"));
  Ok({"db", "add", "1", "123"});
  Ok({"db", "export", "update"});
  EXPECT_EQ(ReadAll(Path("update")), "No,当選数字\n1,123\n");
}

TEST_F(CliTest, VersionIsTheProjectVersion) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--version"}, {"-V"}, {"--db", "x.dat", "--version"}}) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, std::string("plimora-cli ") + kVersion + "\n")
        << ::testing::PrintToString(args);
  }
}

TEST_F(CliTest, DatabaseAddChangeListRoundTrip) {
  EXPECT_EQ(Ok({"db", "list"}), "");
  EXPECT_FALSE(fs::exists(Path("Numbers3DB.dat"))) << "reading never creates the database";
  Ok({"db", "add", "1746", "908"});
  Ok({"db", "add", "1745", "123"});
  const std::string example = {0x02, 0x00, 0x04, '1',  '7', '4', '5', 0x04, '1', '7', '4',
                               '6',  0x02, 0x00, 0x03, '1', '2', '3', 0x03, '9', '0', '8'};
  EXPECT_EQ(ReadAll(Path("Numbers3DB.dat")), example);
  EXPECT_EQ(Ok({"db", "list"}), "1745 123\n1746 908\n");

  // A row changed to its own draw number is allowed; the order is not restored.
  Ok({"db", "change", "2", "1746", "007"});
  Ok({"db", "change", "1", "1750", "999"});
  EXPECT_EQ(Ok({"db", "list", "--json"}),
            "{\"draws\":[[\"1750\",\"999\"],[\"1746\",\"007\"]],\"dates\":[null,null]}\n");
  EXPECT_EQ(Run({"db", "change", "1", "1746", "111"}).err, "開催回が重複しています。\n");

  // The latest rows only, and a draw deleted by its number.
  Ok({"db", "add", "1751", "555"});
  EXPECT_EQ(Ok({"db", "list", "--last", "2"}), "1746 007\n1751 555\n");
  EXPECT_EQ(Ok({"db", "list", "--last", "9", "--json"}),
            "{\"draws\":[[\"1750\",\"999\"],[\"1746\",\"007\"],[\"1751\",\"555\"]],"
            "\"dates\":[null,null,null]}\n");
  EXPECT_EQ(Run({"db", "list", "--last", "0"}).status, 2);
  Ok({"db", "delete", "1746"});
  EXPECT_EQ(Ok({"db", "list"}), "1750 999\n1751 555\n");
  const RunResult gone = Run({"db", "delete", "1746"});
  EXPECT_EQ(gone.status, 1);
  EXPECT_EQ(gone.err, "削除する開催回がデータベースにありません。\n");

  // Another file with --db, given before the command word.
  Ok({"--db", "other.dat", "db", "add", "7", "000"});
  EXPECT_EQ(Ok({"db", "list", "--db=other.dat"}), "7 000\n");

  // A damaged database: the core's warning and what could be read. Reading writes nothing; the
  // first write keeps one backup of the bytes, however often the same damage is met.
  auto backups = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("bad.dat.") && name != "bad.dat.lock") found.push_back(name);
    }
    return found;
  };
  WriteAll(Path("bad.dat"), example.substr(0, 12));
  for (int i = 0; i < 3; ++i) {
    const RunResult r = Run({"db", "list", "--db", "bad.dat"});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(backups().empty());
  EXPECT_EQ(ReadAll(Path("bad.dat")), example.substr(0, 12));
  for (int i = 0; i < 2; ++i) {
    WriteAll(Path("bad.dat"), example.substr(0, 12));
    const RunResult r = Run({"db", "add", "--db", "bad.dat", "1747", "555"});
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(backups().size(), 1u);
    EXPECT_THAT(r.err, HasSubstr(backups().front()));
    EXPECT_EQ(ReadAll(Path(backups().front())), example.substr(0, 12));
  }
  EXPECT_EQ(Ok({"db", "list", "--db", "bad.dat"}), "1747 555\n");
}

TEST_F(CliTest, ConcurrentWritersKeepEveryDraw) {
  constexpr int kWriters = 20;
  std::vector<std::thread> writers;
  std::vector<RunResult> results(kWriters);
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      results[i] = Run({"db", "add", std::to_string(2000 + i), "123"});
    });
  }
  for (auto& w : writers) w.join();
  for (const RunResult& r : results) EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(CountLines(Ok({"db", "list"})), size_t{kWriters});
}

TEST_F(CliTest, DatabaseImportsTheShippedHistoryOnceAndExportsItBack) {
  const std::string history = std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv";
  const std::string first = Ok({"db", "import", history});
  EXPECT_THAT(first, HasSubstr("追加：7113 件\n"));
  EXPECT_EQ(CountLines(Ok({"db", "list"})), 7113u);

  // Imported again: no draw added, the dates (kept in the store) written again.
  const Json again = Json::parse(Ok({"db", "import", history, "--json"}));
  EXPECT_EQ(again, Json::parse(R"({"added":0,"skipped":7113,"conflicts":[],"refused":[],)"
                               R"("applied":false,"datesStored":7113,"payoutsStored":0})"));

  // The export is the published file without its date column.
  Ok({"db", "export", "out.csv"});
  std::istringstream in(ReadAll(history));
  std::string expected;
  for (std::string line; std::getline(in, line);) {
    const size_t a = line.find(',');
    const size_t b = line.rfind(',');
    expected += line.substr(0, a) + line.substr(b) + "\n";
  }
  expected.replace(0, expected.find('\n'), "No,当選数字");
  EXPECT_EQ(ReadAll(Path("out.csv")), expected);
}

TEST_F(CliTest, DatabaseImportRefusesBadRowsAndReportsConflicts) {
  Ok({"db", "add", "2", "222"});
  const std::string before = ReadAll(Path("Numbers3DB.dat"));
  WriteAll(Path("bad.csv"), "No,当選数字\n1,111\n3,7\n2,223\n");

  const RunResult refused = Run({"db", "import", "bad.csv", "--json"});
  EXPECT_EQ(refused.status, 1);
  const std::string refusal =
      "読み込めない行が 1 行あるため、何も取り込みませんでした。\n3 行目：当選数字の先頭の 0 "
      "が失われています。3 桁（例：007）で書いてください：「7」\n"
      "plimora-cli: 読める行だけを取り込むには --valid-rows-only を付けてください。\n";
  EXPECT_EQ(refused.err, refusal);
  // Without --json nothing on standard output reads like draws added.
  const RunResult plain = Run({"db", "import", "bad.csv"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.out, "");
  EXPECT_EQ(plain.err, refusal);
  const Json report = Json::parse(refused.out);
  EXPECT_EQ(
      report["refused"],
      Json::parse(
          R"([[3,"当選数字の先頭の 0 が失われています。3 桁（例：007）で書いてください：「7」"]])"));
  EXPECT_EQ(report["conflicts"], Json::parse(R"([["2","222","223"]])"));
  EXPECT_EQ(ReadAll(Path("Numbers3DB.dat")), before);

  // The valid rows only: the new draw goes in, the conflict stays as held unless replaced.
  EXPECT_THAT(Ok({"db", "import", "bad.csv", "--valid-rows-only"}),
              HasSubstr("当選数字の食い違い：1 件（登録済みの当選数字のままです）\n"));
  EXPECT_EQ(Ok({"db", "list"}), "1 111\n2 222\n");
  Ok({"db", "import", "bad.csv", "--valid-rows-only", "--replace-conflicts"});
  EXPECT_EQ(Ok({"db", "list"}), "1 111\n2 223\n");

  // Whole files refused (status 1) and a file that cannot be read (status 3).
  WriteAll(Path("empty.csv"), "");
  const RunResult empty = Run({"db", "import", "empty.csv"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.err, "CSV ファイルに当選データがありません。\n");
  EXPECT_EQ(Run({"db", "import", "missing.csv"}).status, 3);
  // Only regular files are read: a device or a folder is refused at once, not read or "too large".
  for (const std::string& notAFile : {std::string("/dev/zero"), dir_.string()}) {
    const RunResult r = Run({"db", "import", notAFile});
    EXPECT_EQ(r.status, 3) << notAFile;
    EXPECT_THAT(r.err, ::testing::Not(HasSubstr("大きすぎます"))) << notAFile;
  }
  EXPECT_EQ(Run({"db", "import"}).status, 2);
  EXPECT_EQ(Ok({"db", "list"}), "1 111\n2 223\n");
}

// A database exactly as large as every command reads: a change that would make it larger is
// refused with nothing written, so the draws never end up in a file no command opens again.
TEST_F(CliTest, NoCommandWritesADatabaseTooLargeToReadBack) {
  DrawDatabase full;  // a few long draw texts make the size without millions of draws
  for (int i = 1; i <= 64; ++i) {
    full.drawNumbers.push_back(std::to_string(i) + std::string(1 << 20, 'x'));
    full.winningNumbers.push_back("123");
  }
  const size_t size = full.Serialize().size();
  ASSERT_GT(size, kMaxDatabaseBytes);
  std::string& last = full.drawNumbers.back();
  last.resize(last.size() - (size - kMaxDatabaseBytes));
  ASSERT_EQ(full.Serialize().size(), kMaxDatabaseBytes);
  SaveDatabase(full, Path("Numbers3DB.dat").string());
  const std::string before = ReadAll(Path("Numbers3DB.dat"));

  const std::string refusal =
      "当選データが多すぎるため保存できません（保存すると 65 MB、読み込める上限は 64 "
      "MB）。データベースファイルは変更していません。\n";
  const RunResult add = Run({"db", "add", "9999", "456"});
  EXPECT_EQ(add.status, 1);
  EXPECT_EQ(add.err, refusal);
  WriteAll(Path("new.csv"), "No,当選数字\n9999,456\n");
  const RunResult import = Run({"db", "import", "new.csv", "--json"});
  EXPECT_EQ(import.status, 1);
  EXPECT_EQ(import.err, refusal);
  EXPECT_EQ(Json::parse(import.out)["applied"], false);
  EXPECT_TRUE(ReadAll(Path("Numbers3DB.dat")) == before);
  // The file is still read by every command: a change is refused for itself, not for the file.
  const RunResult change = Run({"db", "change", "0", "1", "123"});
  EXPECT_EQ(change.status, 1);
  EXPECT_EQ(change.err, "更新するデータを選択してください。\n");
}

// A draw text a spreadsheet would run as a formula leaves every export as inert text, and what
// db export writes db import reads back to the texts held.
TEST_F(CliTest, ExportsKeepFormulasInertAndImportReadsThemBack) {
  // Such draw texts come from other programs' files (db add takes whole numbers only).
  DrawDatabase held;
  held.drawNumbers = {"=cmd|' /C calc'!A0", "1,5", "7"};
  held.winningNumbers = {"123", "047", "777"};
  SaveDatabase(held, Path("Numbers3DB.dat").string());
  Ok({"db", "export", "out.csv"});
  EXPECT_EQ(ReadAll(Path("out.csv")), "No,当選数字\n'=cmd|' /C calc'!A0,123\n\"1,5\",047\n7,777\n");
  Ok({"frequency", "--csv", "f.csv"});
  const std::string frequency = ReadAll(Path("f.csv"));
  EXPECT_THAT(frequency, HasSubstr("\n'=cmd|' /C calc'!A0,"));
  EXPECT_THAT(frequency, HasSubstr("\n\"1,5\",0,4,7,47\n"));

  const RunResult back = Run({"db", "import", "out.csv", "--db", "back.dat", "--json"});
  EXPECT_EQ(back.status, 1);
  const Json report = Json::parse(back.out);
  EXPECT_EQ(report["refused"],
            Json::parse(R"([[2,"開催回は 1 以上の整数で書いてください：「=cmd|' /C calc'!A0」"],)"
                        R"([3,"開催回は 1 以上の整数で書いてください：「1,5」"]])"));
  EXPECT_EQ(report["added"], 1);
}

// A results server on 127.0.0.1 serving the current month's page with the draws it knows; every
// other month is missing (404), as after the latest published draw.
class ResultServer {
 public:
  ResultServer() {
    server_.Get(R"(/numbers/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      const int number = ++requests_;
      changed_.notify_all();
      // Held back until the server is destroyed, like a server that stopped answering.
      if (stallFrom_ > 0 && number >= stallFrom_) changed_.wait(lock, [this] { return stopping_; });
      if (req.path != MonthPagePaths(TodayLocal()).front()) {
        res.status = 404;
        return;
      }
      std::string page = "<html><body>\n";
      for (const auto& [draw, block] : draws_) page += block;
      page += "</body></html>\n";
      res.set_content(Utf8ToCp932(page), "text/html; charset=Shift_JIS");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The socket already listens: requests queue until the accept loop runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ResultServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    // stop() only ends an accept loop that has started.
    while (!server_.is_running()) std::this_thread::yield();
    server_.stop();
    thread_.join();
  }

  // One draw in the layout both downloads read: the title cell, the date, the winning number,
  // then the five prizes.
  void AddDraw(const std::string& draw, const std::string& winning,
               const std::array<std::string, 5>& prizes) {
    std::string block = "<tr><td><B>第" + draw + "回</b></td></tr>\n<tr><td>H30.1.5</td></tr>\n" +
                        "<tr><td>12口</td></tr>\n<tr><td><b> " + winning + " </b></td></tr>\n";
    for (const auto& prize : prizes) block += "<tr><td>" + prize + "</td></tr>\n";
    std::lock_guard lock(mutex_);
    draws_[draw] = block;
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  int Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  /// From the request with this number on (1-based) no answer comes.
  void StallFrom(int number) {
    std::lock_guard lock(mutex_);
    stallFrom_ = number;
  }
  /// Waits until the server has seen `count` requests; false after a minute without.
  bool WaitForRequests(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return requests_ >= count; });
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::string> draws_;
  int requests_ = 0;
  int stallFrom_ = 0;
  bool stopping_ = false;
  int port_ = 0;
};

TEST_F(CliTest, DownloadsFromTheResultsServer) {
  ResultServer server;
  server.AddDraw("1032", "518", {"94,100円", "15,600円", "55,000円", "7,800円", "9,400円"});
  server.AddDraw("1033", "045", {"該当なし", "37,800円", "該当なし", "18,900円", "4,500円"});
  const std::string host = server.Host();

  EXPECT_EQ(Ok({"download", "1033", "--host", host}),
            "045\nstraight 該当なし\nbox 37,800\nset-straight 該当なし\nset-box 18,900\n"
            "mini 4,500\n");
  const Json j = Json::parse(Ok({"download", "1032", "--json", "--host", host}));
  EXPECT_EQ(j, Json::parse(R"({"drawNumber":"1032","winningNumber":"518",
      "prizeAmounts":["94,100","15,600","55,000","7,800","9,400"],"succeeded":true})"));
  EXPECT_EQ(Ok({"db", "download", "1032", "--host", host}), "518\n");
  EXPECT_EQ(Ok({"db", "download", "1033", "--json", "--host", host}),
            "{\"drawNumber\":\"1033\",\"winningNumber\":\"045\",\"succeeded\":true}\n");

  // The host from the settings file.
  fs::create_directories(Path("config/plimora"));
  WriteAll(Path("config/plimora/plimorasys.ini"), "[DL]\nresultsHost=" + host + "\n");
  EXPECT_THAT(Ok({"download", "1032"}), ::testing::StartsWith("518\n"));
  EXPECT_EQ(Run({"download", "1032", "--host", "127.0.0.1:1"}).status, 3) << "--host wins";

  const int before = server.Requests();
  EXPECT_EQ(Run({"download", "1999", "--host", host}).err, "ダウンロード失敗\n");
  EXPECT_EQ(Run({"db", "download", "1999", "--host", host}).err, "ダウンロードに失敗しました。\n");
  EXPECT_EQ(Run({"download", "1999", "--host", host}).status, 1);
  EXPECT_GT(server.Requests() - before, 3) << "a missing draw walks back through the months";

  // Judging with only a draw number downloads first, then judges with the downloaded prizes.
  Ok({"generate", "-o", "a.plm", "--hundreds", "04", "--tens", "04", "--ones", "5", "--bet",
      "box"});
  const std::string judged = Ok({"judge", "a.plm", "--draw", "1033", "--host", host});
  EXPECT_THAT(judged, HasSubstr("\n<ボックス>\n00002:   [ 045 ]\n00003:   [ 405 ]\n"));
  EXPECT_THAT(judged, HasSubstr("box 37,800 x 2 = 75,600\n"));
  EXPECT_THAT(judged, HasSubstr("straight 該当なし x 0 = 0\n"));
  const Document doc = LoadDoc("a.plm");
  EXPECT_EQ(doc.m_strWinNumber, "045");
  EXPECT_EQ(doc.m_strDrawNumber, "1033");
  EXPECT_EQ(doc.m_strTotal, "75,600");
  // A draw the server does not have: refused, the document untouched.
  const std::string saved = ReadAll(Path("a.plm"));
  EXPECT_EQ(Run({"judge", "a.plm", "--draw", "1999", "--host", host}).err, "ダウンロード失敗\n");
  EXPECT_EQ(ReadAll(Path("a.plm")), saved);
}

TEST_F(CliTest, AutomaticUpdateFillsTheMissingDraws) {
  ResultServer server;
  server.AddDraw("1032", "518", {"1円", "2円", "3円", "4円", "5円"});
  server.AddDraw("1033", "045", {"1円", "2円", "3円", "4円", "5円"});
  // A page whose winning-number line is no number does not hold the draw: the chain ends there.
  server.AddDraw("1034", ">>>", {"1円", "2円", "3円", "4円", "5円"});
  server.AddDraw("1035", "999", {"1円", "2円", "3円", "4円", "5円"});  // after the gap: not reached
  Ok({"db", "add", "1030", "111"});
  Ok({"db", "add", "1031", "222"});

  EXPECT_EQ(Ok({"db", "update", "--host", server.Host()}), "1032 518\n1033 045\n更新完了。\n");
  // The draws downloaded come with the dates their pages gave.
  EXPECT_EQ(Ok({"db", "list"}), "1030 111\n1031 222\n1032 518 2018-01-05\n1033 045 2018-01-05\n");
  EXPECT_EQ(Run({"db", "download", "1034", "--host", server.Host()}).err,
            "ダウンロードに失敗しました。\n");
  // Nothing new: the file is saved as it was.
  EXPECT_EQ(Ok({"db", "update", "--host", server.Host()}), "更新完了。\n");
  // The draws downloaded come with the dates their pages gave.
  EXPECT_EQ(Ok({"db", "list"}), "1030 111\n1031 222\n1032 518 2018-01-05\n1033 045 2018-01-05\n");
}

// The player's loop: a purchase recorded, the draws and their prizes brought by the update,
// the win priced and told.
TEST_F(CliTest, AnUpdateFromThePagesPricesTheRecordedWin) {
  Ok({"db", "add", "1030", "111"});
  Ok({"db", "add", "1031", "222"});
  Ok({"db", "add", "1032", "333"});
  // A payouts file held draw 1034 before it was deleted from the database: its prizes stay.
  WriteAll(Path("payouts.csv"), "draw_number,winning_number,ストレート賞金,ボックス賞金,"
                                "セット(ストレート)賞金,セット(ボックス)賞金,ミニ賞金\n"
                                "1034,122,90000,30000,60000,15000,9000\n");
  Ok({"db", "import", "payouts.csv"});
  Ok({"db", "delete", "1034"});
  Ok({"generate", "-o", "b.plm", "--hundreds", "2", "--tens", "2", "--ones", "1", "--bet", "box"});
  EXPECT_EQ(Ok({"ledger", "add", "b.plm", "--draw", "1033", "--draws", "3", "--date",
                "2018-01-01"}),
            "1\n");

  ResultServer server;
  server.AddDraw("1033", "045", {"該当なし", "37,800円", "該当なし", "18,900円", "4,500円"});
  server.AddDraw("1034", "122", {"94,100円", "31,400円", "55,000円", "7,800円", "9,400円"});
  // After the gap of 1035: not reached by the update, downloaded by judge --draw.
  server.AddDraw("1036", "212", {"94,100円", "31,400円", "55,000円", "7,800円", "9,400円"});
  // Looked up only: nothing is kept.
  EXPECT_EQ(Ok({"db", "download", "1033", "--host", server.Host()}), "045\n");
  EXPECT_TRUE(Store(Path("plimora.sqlite").string()).Payouts().size() == 1u);

  const RunResult update = Run({"db", "update", "--host", server.Host()});
  EXPECT_EQ(update.status, 0) << update.err;
  EXPECT_EQ(update.out, "1033 045\n1034 122\n更新完了。\n");
  EXPECT_EQ(update.err,
            "第1034回の賞金は記録ファイルの値を残しました（記録：90,000／30,000／60,000／15,000／"
            "9,000、ダウンロード：94,100／31,400／55,000／7,800／9,400）。\n");
  {
    Store store(Path("plimora.sqlite").string());
    const std::vector<StoredPayout> payouts = store.Payouts();
    ASSERT_EQ(payouts.size(), 2u);
    // 該当なし is kept as 0 yen, as a payouts file writes a kind nobody could win.
    EXPECT_EQ(payouts[0], (StoredPayout{1033, "045", {0, 37800, 0, 18900, 4500}, std::nullopt}));
    EXPECT_EQ(payouts[1].prizes, (std::array<int64_t, 5>{90000, 30000, 60000, 15000, 9000}));
    EXPECT_EQ(store.DrawDate(1033), "2018-01-05");
    EXPECT_EQ(store.DrawDate(1034), "2018-01-05");
  }

  // 221 boxes 122 at draw 1034; draw 1035 is not out yet.
  const Json judged = Json::parse(Ok({"ledger", "judge", "--json"}));
  EXPECT_EQ(judged["judged"], Json::parse(R"([{"id":1,"draw":"1033","winningNumber":"045","won":0},
      {"id":1,"draw":"1034","winningNumber":"122","won":30000}])"));
  EXPECT_EQ(judged["notices"], Json::parse(R"(["第1034回 ボックス 221：30,000 円"])"));
  EXPECT_EQ(Json::parse(Ok({"ledger", "summary", "--json"}))["won"], 30000);

  // Draw 1035 typed without its prizes: said as unknown, with what to do.
  Ok({"db", "add", "1035", "212"});
  const RunResult unknown = Run({"ledger", "judge"});
  EXPECT_THAT(unknown.out, HasSubstr("draw 1035  212  prize unknown\n"));
  EXPECT_THAT(unknown.err, HasSubstr("db update"));
  EXPECT_THAT(unknown.err, HasSubstr("db add 1035 当せん番号 --prizes"));
  EXPECT_THAT(unknown.err, HasSubstr("ledger judge --payouts"));
  // The prizes typed afterwards price it; the draw is not added twice.
  EXPECT_EQ(Json::parse(Ok({"db", "add", "1035", "212", "--prizes", "90000,15000,-,,9000",
                            "--date", "2018-01-08", "--json"})),
            Json::parse(R"({"drawNumber":"1035","winningNumber":"212","added":false})"));
  EXPECT_EQ(Ok({"ledger", "judge"}),
            "entry 1  draw 1035  212  won 15,000 yen\njudged 1 draws, 1 new wins\n"
            "第1035回 ボックス 221：15,000 円\n");
  EXPECT_EQ(Store(Path("plimora.sqlite").string()).DrawDate(1035), "2018-01-08");
  EXPECT_EQ(Json::parse(Ok({"ledger", "summary", "--json"}))["won"], 45000);
  // The summary a player reads: 3 draws of one pattern cost 600 yen; all judged, so the month
  // has its return rate as the total has.
  EXPECT_THAT(
      Ok({"ledger", "summary"}),
      AllOf(HasSubstr("spent        600 yen\nwon          45,000 yen\n"),
            HasSubstr("return rate  7500.0% (judged entries)\n"),
            HasSubstr("2018-01      spent 600 yen, won 45,000 yen, return rate 7500.0%\n")));

  // judge --draw: the stored prizes first, then the page's, then a payouts file; each said.
  const RunResult stored = Run({"judge", "b.plm", "--draw", "1034", "--json"});
  EXPECT_EQ(Json::parse(stored.out)["prizesFrom"], "store");
  EXPECT_EQ(Json::parse(stored.out)["prizes"][1], "30,000");
  EXPECT_EQ(Run({"judge", "b.plm", "--draw", "1034", "--prizes-from", "payouts.csv"}).err,
            "賞金：記録ファイルの第 1034 回の賞金で判定しました。\n");
  const RunResult downloaded =
      Run({"judge", "b.plm", "--draw", "1036", "--host", server.Host(), "--json"});
  EXPECT_EQ(Json::parse(downloaded.out)["prizesFrom"], "download");
  EXPECT_EQ(Json::parse(downloaded.out)["total"], "31,400");
  // The draw it downloaded is kept with its prizes.
  EXPECT_THAT(Ok({"db", "list", "--last", "1"}), "1036 212 2018-01-05\n");
  EXPECT_EQ(Store(Path("plimora.sqlite").string()).Payouts().back().draw, 1036);
  // Neither stored nor downloaded: the payouts file's.
  Ok({"db", "add", "1037", "122"});
  WriteAll(Path("later.csv"), "draw_number,winning_number,ストレート賞金,ボックス賞金,"
                              "セット(ストレート)賞金,セット(ボックス)賞金,ミニ賞金\n"
                              "1037,122,90000,20000,60000,15000,9000\n");
  const RunResult fromFile =
      Run({"judge", "b.plm", "--draw", "1037", "--prizes-from", "later.csv", "--json"});
  EXPECT_EQ(Json::parse(fromFile.out)["prizesFrom"], "file");
  EXPECT_EQ(Json::parse(fromFile.out)["total"], "20,000");
}

TEST_F(CliTest, TypedPrizesAreCheckedAsAPayoutsFileIs) {
  Ok({"db", "add", "1030", "111"});
  const std::string list = Ok({"db", "list"});
  struct Case {
    std::vector<std::string> options;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--prizes", "1,2,3"}, "5 つをカンマで区切って"},
      {{"--prizes", "1,2,3,4,5,6"}, "5 つをカンマで区切って"},
      {{"--prizes", "1,2,x,4,5"}, "400,000,000 円以下"},
      {{"--prizes", "1,2,3,4,4000001"}, "4,000,000 円以下"},
      {{"--prizes", "1,2,3,4,-5"}, "4,000,000 円以下"},
      {{"--date", "2018-02-30"}, "日付は YYYY-MM-DD"},
      {{"--date", "yesterday"}, "日付は YYYY-MM-DD"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"db", "add", "1031", "222"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 1) << c.options[1];
    EXPECT_THAT(r.err, HasSubstr(c.message)) << c.options[1];
    EXPECT_EQ(Ok({"db", "list"}), list) << "refused before the file is touched";
  }
  EXPECT_FALSE(fs::exists(Path("plimora.sqlite")));
  // A draw held with another number is refused as before, prizes or not.
  EXPECT_EQ(Run({"db", "add", "1030", "999", "--prizes", "1,2,3,4,5"}).status, 1);
  EXPECT_FALSE(fs::exists(Path("plimora.sqlite")));
}

TEST_F(CliTest, ADrawWithoutAWinningNumberIsNeverGivenTheNextDrawsNumber) {
  for (const auto& [draw, winning] : {std::pair{"1030", "111"}, {"1031", "222"}, {"1032", "518"}})
    Ok({"db", "add", draw, winning});
  Ok({"generate", "-o", "a.plm", "--hundreds", "9", "--tens", "9", "--ones", "9"});
  const std::string document = ReadAll(Path("a.plm"));
  // Draw 1033's block has no three-digit number (a result not out yet, or a damaged cell); the
  // block of draw 1034 follows it on the page.
  for (const char* cell : {"", "12", "1234", "１２３", " 1 2 "}) {
    ResultServer server;
    server.AddDraw("1033", cell, {"", "", "", "", ""});
    server.AddDraw("1034", "999", {"1円", "2円", "3円", "4円", "5円"});
    const std::string host = server.Host();
    EXPECT_EQ(Run({"download", "1033", "--host", host}).err, "ダウンロード失敗\n") << cell;
    EXPECT_EQ(Run({"db", "download", "1033", "--host", host}).err, "ダウンロードに失敗しました。\n")
        << cell;
    const RunResult judged = Run({"judge", "a.plm", "--draw", "1033", "--host", host});
    EXPECT_EQ(judged.status, 1) << cell;
    EXPECT_EQ(ReadAll(Path("a.plm")), document) << cell;
    EXPECT_EQ(Ok({"db", "update", "--host", host}), "更新完了。\n") << cell;
    EXPECT_EQ(Ok({"db", "list"}), "1030 111\n1031 222\n1032 518\n") << cell;
  }
}

// Draws first to last, each with a winning number of its own.
void AddDrawRun(ResultServer& server, int first, int last) {
  for (int d = first; d <= last; ++d) {
    const std::string ones = std::to_string(d % 1000);
    const std::string winning = std::string(3 - ones.size(), '0') + ones;
    server.AddDraw(std::to_string(d), winning, {"1円", "2円", "3円", "4円", "5円"});
  }
}

TEST_F(CliTest, AutomaticUpdateSavesEveryHundredDrawsAndStopsAtItsBound) {
  ResultServer server;
  AddDrawRun(server, 1030, 2100);  // more than one update may take
  const RunResult r = Run({"db", "update", "--host", server.Host()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "自動更新で一度に取得できるのは 1000 回分までです。ここまでを保存しました。"
            "続きはもう一度「自動更新」を実行してください。\n");
  EXPECT_EQ(CountLines(r.out), 1000u);
  EXPECT_EQ(server.Requests(), 1000) << "no request after the bound";
  const std::string listed = Ok({"db", "list"});
  EXPECT_EQ(CountLines(listed), 1000u);
  EXPECT_THAT(listed, ::testing::StartsWith("1030 030 2018-01-05\n"));
  EXPECT_THAT(listed, ::testing::EndsWith("2029 029 2018-01-05\n"));
  // The next update goes on from there.
  EXPECT_THAT(Run({"db", "update", "--host", server.Host()}).out,
              ::testing::StartsWith("2030 030\n"));
}

TEST_F(CliTest, CtrlCEndsADownloadCleanly) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int stallFrom;    // the request that never gets an answer
    std::string err;  // standard error after Ctrl-C
    size_t rowsKept;  // rows of the database afterwards (one row to begin with)
  };
  const std::vector<Case> cases = {
      {"download", {"download", "1030"}, 1, "plimora-cli: interrupted; nothing was saved\n", 1},
      {"judge",
       {"judge", "a.plm", "--draw", "1030"},
       1,
       "plimora-cli: interrupted; nothing was saved\n",
       1},
      // 150 draws found: the first 100 were saved on the way, the other 50 are dropped.
      {"update",
       {"db", "update"},
       151,
       "plimora-cli: interrupted; 50 draws found since the last save were not saved\n",
       101},
  };
  for (const Case& c : cases) {
    fs::remove(Path("Numbers3DB.dat"));
    Ok({"db", "add", "1029", "029"});
    Ok({"generate", "-o", "a.plm", "--hundreds", "1", "--tens", "2", "--ones", "3"});
    const std::string document = ReadAll(Path("a.plm"));
    ResultServer server;
    AddDrawRun(server, 1030, 1300);
    server.StallFrom(c.stallFrom);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--host", server.Host()});
    const RunResult r = Run(args, nullptr, [&](pid_t pid) {
      // Ctrl-C once the download waits for the answer that never comes.
      EXPECT_TRUE(server.WaitForRequests(c.stallFrom)) << c.name;
      ::kill(pid, SIGINT);
    });
    EXPECT_EQ(r.status, 128 + SIGINT) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(CountLines(Ok({"db", "list"})), c.rowsKept) << c.name;
    EXPECT_EQ(ReadAll(Path("a.plm")), document) << c.name;
  }
}

TEST_F(CliTest, NetworkErrorsAreFileOrNetworkFailures) {
  Ok({"db", "add", "1030", "111"});
  Ok({"generate", "-o", "a.plm", "--hundreds", "1", "--tens", "2", "--ones", "3"});
  const std::string db = ReadAll(Path("Numbers3DB.dat"));
  const std::string docBytes = ReadAll(Path("a.plm"));
  // Port 1 on loopback: nothing listens, the connection is refused at once.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"download", "1033", "--host", "127.0.0.1:1"},
           {"db", "download", "1033", "--host", "127.0.0.1:1"},
           {"db", "update", "--host", "127.0.0.1:1"},
           {"judge", "a.plm", "--draw", "5", "--host", "127.0.0.1:1"},
           {"download", "1033"}}) {  // no host configured
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 3) << ::testing::PrintToString(args);
    EXPECT_FALSE(r.err.empty()) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, "") << ::testing::PrintToString(args);
  }
  EXPECT_THAT(Run({"download", "1033"}).err, HasSubstr("resultsHost"));
  // In Japanese first, libcurl's words after it.
  EXPECT_THAT(Run({"db", "download", "1033", "--host", "127.0.0.1:1"}).err,
              ::testing::StartsWith("結果サーバー 127.0.0.1:1 に接続できませんでした。"
                                    "ホスト名とポート番号、サーバーが動いていることを確かめて"
                                    "ください。\n詳細: "));
  EXPECT_EQ(ReadAll(Path("Numbers3DB.dat")), db);
  EXPECT_EQ(ReadAll(Path("a.plm")), docBytes);
}

TEST_F(CliTest, AHostWithoutAUsablePortIsRefusedBeforeAnyConnection) {
  ResultServer server;
  server.AddDraw("1033", "045", {"1円", "2円", "3円", "4円", "5円"});
  struct Case {
    std::string host;
    std::string reason;
  };
  for (const Case& c : {Case{"127.0.0.1:", "「:」の後にポート番号がありません。"},
                        Case{"127.0.0.1:99999", "ポート番号は 1～65535 の数字で書いてください。"},
                        Case{"127.0.0.1:0", "ポート番号は 1～65535 の数字で書いてください。"}}) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"download", "1033"}, {"db", "download", "1033"}, {"db", "update"}}) {
      std::vector<std::string> withHost = args;
      withHost.insert(withHost.end(), {"--host", c.host});
      const RunResult option = Run(withHost);
      EXPECT_EQ(option.status, 1) << c.host;
      EXPECT_EQ(option.err,
                "--host の値 \"" + c.host + "\" は正しくありません。" + c.reason + "\n");
      // The same check for the settings file's host, whose message says where to change it.
      WriteAll(Path("settings.ini"), "[DL]\nresultsHost=" + c.host + "\n");
      std::vector<std::string> withSettings = args;
      withSettings.insert(withSettings.end(), {"--settings", Path("settings.ini").string()});
      const RunResult setting = Run(withSettings);
      EXPECT_EQ(setting.status, 3) << c.host;
      EXPECT_THAT(setting.err, HasSubstr("\"" + c.host + "\" は正しくありません。" + c.reason +
                                         "plimorasys.ini の [DL] セクション"));
    }
  }
  EXPECT_EQ(server.Requests(), 0);
}

// ---- printing ----

Document SheetDocument(int32_t pty, size_t patterns) {
  Document doc;
  doc.m_nBetType = BET_BOX;
  for (size_t i = 0; i < patterns; ++i) {
    const int n = static_cast<int>(i * 137 % 1000);
    doc.m_patterns.push_back({n / 100, n / 10 % 10, n % 10});
  }
  doc.PTY = pty;
  doc.BKU = doc.BKE = 1;
  doc.NKU = 4;
  doc.NKE = 10;
  doc.PPX = 25;
  doc.PPY = -15;
  return doc;
}

TEST_F(CliTest, MarksJsonListsEveryPageInDrawingOrder) {
  SheetDocument(1, 7).SaveFile(Path("a.plm").string());
  const Json all = Json::parse(Ok({"marks", "a.plm", "--json"}));
  ASSERT_EQ(all["pages"].size(), 2u);
  const Json& second = all["pages"][1];
  EXPECT_EQ(second["page"], 2);
  ASSERT_EQ(second["rects"].size(), 10u);  // two patterns, units, continuation
  // Pattern 6 is 685: its hundreds digit 6 in slot 0 of the shifted landscape sheet.
  EXPECT_EQ(second["rects"][0], Json::parse("[395,-514,405,-554]"));
  EXPECT_EQ(second["texts"][1],
            Json::parse(R"({"text":"No.00006","x":95,"y":-95,"escapement":0})"));

  const Json range = Json::parse(Ok({"marks", "a.plm", "--pages", "2-2", "--json"}));
  EXPECT_EQ(range["pages"], Json::array({second}));
  for (const char* bad : {"0-1", "2-3", "2-1", "x", "1-"}) {
    EXPECT_EQ(Run({"marks", "a.plm", "--pages", bad, "--json"}).status, 2) << bad;
  }
  EXPECT_EQ(Run({"marks", "a.plm"}).status, 2);

  Document empty;
  empty.SaveFile(Path("empty.plm").string());
  const RunResult refused = Run({"marks", "empty.plm", "--json"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "パターンを作成してください。\n");
}

TEST_F(CliTest, MarksPdfPutsEveryMarkInItsPlace) {
  for (const int32_t pty : {0, 1}) {
    SCOPED_TRACE("PTY " + std::to_string(pty));
    const Document doc = SheetDocument(pty, 7);
    doc.SaveFile(Path("a.plm").string());
    Ok({"marks", "a.plm", "--pages", "2-2", "--pdf", "a.pdf"});
    const std::vector<test::Blob> blobs = test::RenderedBlobs(Path("a.pdf"), 1);
    const MarkSheetPage page = LayoutMarkSheetPage(MarkSheetJob::Of(doc), 2);
    ASSERT_EQ(page.rects.size(), 10u);
    for (const MarkRect& mark : page.rects) {
      EXPECT_TRUE(test::BlobAt(blobs, mark))
          << mark.left << "," << mark.top << "," << mark.right << "," << mark.bottom;
    }
    // Text glyphs stand where the index texts start, in both orientations; only one page was
    // drawn.
    for (const IndexText& text : page.texts) EXPECT_GE(test::BlobsNear(blobs, text, 130), 5u);
    EXPECT_TRUE(test::RenderedBlobs(Path("a.pdf"), 2).empty());
  }
}

TEST_F(CliTest, ReportsAreWrittenByteForByte) {
  Document doc;
  doc.m_strDrawNumber = "1500";
  doc.m_patterns = {{1, 2, 3}, {4, 5, 6}};
  doc.SaveFile(Path("a.plm").string());
  Ok({"report", "purchase", "a.plm", "-o", "p.txt"});
  EXPECT_EQ(ReadAll(Path("p.txt")),
            Utf8ToCp932("\r\n第　1500　回　　ナンバーズ3　　購入パターンリスト\r\n\r\n"
                        "購入パターン数：2口　　購入金額：400円\r\n\r\n"
                        "00001:   [ 123 ]\r\n00002:   [ 456 ]\r\n"));
  EXPECT_EQ(Ok({"report", "purchase", "a.plm"}),
            "\n第　1500　回　　ナンバーズ3　　購入パターンリスト\n\n"
            "購入パターン数：2口　　購入金額：400円\n\n00001:   [ 123 ]\n00002:   [ 456 ]\n");
  Ok({"report", "purchase", "a.plm", "-o", "u.txt", "--encoding", "utf-8"});
  EXPECT_EQ(ReadAll(Path("u.txt")), Ok({"report", "purchase", "a.plm"}));

  Ok({"judge", "a.plm", "--winning", "456", "--prize", "straight=90,000"});
  Ok({"report", "result", "a.plm", "-o", "r.txt"});
  const std::string result = Cp932ToUtf8(ReadAll(Path("r.txt")));
  EXPECT_THAT(result, HasSubstr("当選数字：[ 456 ]\r\n\r\n"));
  EXPECT_THAT(result, HasSubstr("　ストレート　　　：90,000円　×　1口　＝　90,000円\r\n"));
  EXPECT_THAT(result,
              ::testing::EndsWith("<ストレート>\r\n00002:   [ 456 ]\r\n\r\n<ボックス>\r\nなし\r\n"
                                  "\r\n<セットストレート>\r\nなし\r\n\r\n<セットボックス>\r\n"
                                  "なし\r\n\r\n<ミニ>\r\nなし\r\n"));
  EXPECT_EQ(Run({"report", "total", "a.plm"}).status, 2);
  EXPECT_EQ(Run({"report", "result", "a.plm", "-o", "missing/r.txt"}).status, 3);
}

// A small history with a record another program could have written: "12" is no winning number.
DrawDatabase AnalysisHistory() {
  DrawDatabase db;
  const std::pair<const char*, const char*> draws[] = {{"100", "123"}, {"101", "112"},
                                                       {"102", "12"},  {"103", "777"},
                                                       {"104", "143"}, {"105", "047"}};
  for (const auto& [draw, winning] : draws) {
    db.drawNumbers.push_back(draw);
    db.winningNumbers.push_back(winning);
  }
  return db;
}

TEST_F(CliTest, AnalyzePrintsEveryMemberAndWritesTheExports) {
  const DrawDatabase db = AnalysisHistory();
  SaveDatabase(db, Path("Numbers3DB.dat").string());
  // In declaration order.
  const auto json = nlohmann::ordered_json::parse(Ok({"analyze", "--from", "101", "--json"}));
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "occurrenceCounts", "occurrenceRates", "periods", "consecutiveCounts",
                      "consecutiveRates", "allCounts", "allRates", "doubleCounts", "doubleRates",
                      "singleCounts", "singleRates", "miniCounts", "miniRates", "miniPeriods",
                      "frequentGaps", "lastDraws", "miniLastDraws", "transitionCounts",
                      "transitionBest3"}));
  // Hundreds 1 at 101 and 104 (100 is before the start); 102 cannot be analysed.
  EXPECT_EQ(json["occurrenceCounts"][1], 2);
  EXPECT_DOUBLE_EQ(json["occurrenceRates"][1].get<double>(), 2.0 / 6.0 * 100.0);
  EXPECT_DOUBLE_EQ(json["periods"][1].get<double>(), 3.0);
  EXPECT_EQ(json["allCounts"][7], 1);
  EXPECT_EQ(json["lastDraws"][12], 100);
  EXPECT_EQ(json["miniLastDraws"][47], 105);
  EXPECT_EQ(json["frequentGaps"][1], Json::array({3, 0, 1, 2, 4}));
  EXPECT_EQ(json["transitionCounts"][1][0], 1);
  EXPECT_EQ(json["transitionCounts"][7][1], 1);
  EXPECT_EQ(json["transitionCounts"][11][7], 0);  // 101 -> 103 skips the bad record
  EXPECT_EQ(json["transitionBest3"][9], Json::array({-1, -1, -1}));

  // The exports: code page 932 with CR LF, the hundreds sorted as a click on the count column.
  Ok({"analyze", "--from", "101", "--text", "a.txt", "--csv", "a.csv", "--sort", "1:desc"});
  const std::string text = Cp932ToUtf8(ReadAll(Path("a.txt")));
  EXPECT_TRUE(text.starts_with("第101回から現在までのデータの分析結果\r\n\r\n＜百の位＞\r\n"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 176);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 176);
  const std::string csv = Cp932ToUtf8(ReadAll(Path("a.csv")));
  EXPECT_THAT(csv, HasSubstr("最後に出現した開催回,移行数字ベスト3\r\n1,2,33.33,3.00,0,0.00,"));
  EXPECT_THAT(csv, HasSubstr("\r\n0,1,16.67,"));  // second: equal counts keep digit order
  EXPECT_THAT(csv, HasSubstr("＜十の位＞\r\n数字,出現回数,出現率（%）,周期,連続回数,連続率（%）,"
                             "オール（回）,オール率（%）,ダブル（回）,ダブル率（%）,シングル（回）,"
                             "シングル率（%）,最後に出現した開催回,移行数字ベスト3\r\n0,"));
  // --encoding utf-8: the same exports in UTF-8 with LF.
  Ok({"analyze", "--from", "101", "--text", "u.txt", "--csv", "u.csv", "--sort", "1:desc",
      "--encoding", "utf-8"});
  EXPECT_EQ(ReadAll(Path("u.txt")), WithoutCr(text));
  EXPECT_EQ(ReadAll(Path("u.csv")), WithoutCr(csv));
  EXPECT_EQ(Run({"analyze", "--from", "101", "--csv", "x.csv", "--encoding", "latin1"}).status, 2);
  EXPECT_FALSE(fs::exists(Path("x.csv")));
  // Without an output option the report is printed in UTF-8 with LF.
  EXPECT_THAT(Ok({"analyze", "--from", "101"}), HasSubstr("＜ミニ＞\n数字　出現回数"));

  const RunResult missing = Run({"analyze", "--from", "99"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "指定した開催回のデータが見つかりませんでした。\n");
  EXPECT_EQ(Run({"analyze", "--from", "101", "--sort", "15"}).status, 2);
  EXPECT_EQ(Run({"analyze", "--from", "101", "--sort", "1:up"}).status, 2);
  EXPECT_EQ(Run({"analyze"}).status, 2);
}

// Run from the wrong folder, a command that only reads says which file it looked at and how to
// fill it, and leaves no database behind.
TEST_F(CliTest, ReadingCommandsNeverCreateTheDatabase) {
  const std::string file = fs::absolute(Path("Numbers3DB.dat")).lexically_normal().string();
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"db", "list"}, 0},
      {{"db", "list", "--json"}, 0},
      {{"frequency"}, 0},
      {{"db", "export", "out.csv"}, 0},
      {{"analyze", "--from", "1"}, 1},
      {{"predict", "digits", "--from", "1", "--draw", "2", "--counts", "1,1,1"}, 1},
      {{"predict", "patterns", "--from", "1", "--draw", "2", "--count", "5"}, 1},
      {{"backtest", "digits", "--counts", "1,1,1"}, 1},
      {{"audit", "--sum", "10-17"}, 1},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.status, c.status) << what << "\n" << r.err;
    EXPECT_THAT(r.err, HasSubstr("plimora-cli: データベース " + file + " がありません")) << what;
    EXPECT_THAT(r.err, HasSubstr("db import data/numbers3-history.csv")) << what;
    EXPECT_FALSE(fs::exists(Path("Numbers3DB.dat"))) << what;
  }
  // An empty file is named as empty.
  WriteAll(Path("Numbers3DB.dat"), "");
  EXPECT_THAT(Run({"db", "list"}).err,
              HasSubstr("plimora-cli: データベース " + file + " に当選データがありません。"));
}

// A new database is empty: the refusal says how to fill it, for the analysis and the
// predictions built on it, and filling it as told lets the same command run.
TEST_F(CliTest, AnalysisOfAnEmptyDatabaseSaysHowToFillIt) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"analyze", "--from", "1"},
        {"predict", "digits", "--from", "1", "--draw", "2", "--counts", "1,1,1"}}) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_TRUE(r.err.starts_with(std::string(plimora::msg::analysis::kDatabaseEmpty) + "\n"))
        << r.err;
    EXPECT_THAT(r.err, HasSubstr("db update"));
    EXPECT_THAT(r.err, HasSubstr("db import FILE.csv"));
  }
  Ok({"db", "add", "1", "123"});
  EXPECT_THAT(Ok({"analyze", "--from", "1"}), HasSubstr("第1回から現在までのデータの分析結果"));
}

TEST_F(CliTest, FrequencyListsTheMarkedColumns) {
  SaveDatabase(AnalysisHistory(), Path("Numbers3DB.dat").string());
  const Json json = Json::parse(Ok({"frequency", "--json"}));
  ASSERT_EQ(json["rows"].size(), 6u);
  EXPECT_EQ(json["rows"][5], Json::array({"105", 0, 4, 7, 47}));
  EXPECT_EQ(json["rows"][2], Json::array({"102", nullptr, nullptr, nullptr, nullptr}));
  // Our own file: UTF-8 with LF, as db export.
  Ok({"frequency", "--csv", "f.csv"});
  EXPECT_EQ(ReadAll(Path("f.csv")),
            "開催回,百の位,十の位,一の位,ミニ\n100,1,2,3,23\n101,1,1,2,12\n102,,,,\n"
            "103,7,7,7,77\n104,1,4,3,43\n105,0,4,7,47\n");
}

// An output named "-", /dev/stdout or another way to a descriptor the shell opened is written
// through that descriptor: a log appended to keeps its lines, a pipe gets the bytes, and no
// file is renamed over anything.
TEST_F(CliTest, OutputsToStandardOutputStreamInPlace) {
  SaveDatabase(AnalysisHistory(), Path("Numbers3DB.dat").string());
  Ok({"frequency", "--csv", "f.csv"});
  const std::string csv = ReadAll(Path("f.csv"));
  fs::create_symlink("/dev/stdout", Path("link.csv"));
  fs::remove(Path("f.csv"));
  const std::string log = Path("log.txt").string();
  for (const char* target : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "link.csv"}) {
    // { plimora-cli frequency --csv TARGET; } >> log.txt
    WriteAll(log, "earlier line\n");
    const RunResult appended =
        Run({"frequency", "--csv", target}, log.c_str(), {}, O_WRONLY | O_APPEND);
    EXPECT_EQ(appended.status, 0) << target << "\n" << appended.err;
    EXPECT_EQ(ReadAll(log), "earlier line\n" + csv) << target;
    // Into a pipe.
    EXPECT_EQ(Ok({"frequency", "--csv", target}), csv) << target;
  }
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"Numbers3DB.dat", "link.csv", "log.txt"}));

  // > out.txt: two exports of one command follow each other on the shell's descriptor.
  Ok({"analyze", "--from", "101", "--text", "a.txt", "--csv", "a.csv"});
  const RunResult both = Run({"analyze", "--from", "101", "--text", "/dev/stdout", "--csv", "-"},
                             log.c_str(), {}, O_WRONLY | O_TRUNC);
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(ReadAll(log), ReadAll(Path("a.txt")) + ReadAll(Path("a.csv")));

  // Every option that writes a file takes "-".
  Document doc;
  doc.m_strDrawNumber = "1500";
  doc.m_patterns = {{1, 2, 3}};
  doc.SaveFile(Path("d.plm").string());
  const std::vector<std::string> writers[] = {{"db", "export", "OUT"},
                                              {"report", "purchase", "d.plm", "-o", "OUT"},
                                              {"marks", "d.plm", "--pdf", "OUT"},
                                              {"bet", "d.plm", "box", "-o", "OUT"}};
  // The PDF's creation time aside, the bytes are the file's, followed by what the command prints.
  const auto undated = [](const std::string& bytes) {
    return std::regex_replace(bytes, std::regex(R"(\(D:[0-9]+Z?\))"), "(D:)");
  };
  for (std::vector<std::string> args : writers) {
    std::replace(args.begin(), args.end(), std::string("OUT"), std::string("out.bin"));
    Ok(args);
    const std::string file = undated(ReadAll(Path("out.bin")));
    std::replace(args.begin(), args.end(), std::string("out.bin"), std::string("-"));
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 0) << args[0] << "\n" << r.err;
    EXPECT_FALSE(file.empty()) << args[0];
    EXPECT_TRUE(undated(r.out).starts_with(file)) << args[0];
  }
}

TEST_F(CliTest, PrintSettingsAreCheckedInFieldOrderAndStored) {
  Document doc;
  doc.m_nPrintAdjustX = 5;
  doc.SaveFile(Path("a.plm").string());
  const struct {
    std::vector<std::string> options;
    const char* message;
  } refused[] = {
      {{"--PPX", "2001"}, "PPX: -2000 から 2000 までの整数を入力してください。"},
      {{"--PPY", "-3001"}, "PPY: -3000 から 3000 までの整数を入力してください。"},
      {{"--NKU", "1"}, "NKU: 2 から 10 までの整数を入力してください。"},
      {{"--NKE", "11"}, "NKE: 2 から 10 までの整数を入力してください。"},
      {{"--PTY", "2"}, "PTY: 0 から 1 までの整数を入力してください。"},
      {{"--PPX", "x1"}, "PPX: 整数を入力してください。"},
      // The first faulty field in the dialog's order is the one named.
      {{"--NKU", "0", "--PPY", "9999"}, "PPY: -3000 から 3000 までの整数を入力してください。"},
      {{"--NKE", "x", "--PPX", "5000"}, "PPX: -2000 から 2000 までの整数を入力してください。"},
  };
  for (const auto& c : refused) {
    std::vector<std::string> args = {"print-settings", "a.plm"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.err, std::string(c.message) + "\n");
  }
  EXPECT_EQ(LoadDoc("a.plm").GetPrintSettings(), PrintSettings{});
  EXPECT_FALSE(fs::exists(Path("s.ini")));

  EXPECT_EQ(Ok({"print-settings", "a.plm", "--settings", "s.ini", "--PTY", "1", "--PPX", "-2000",
                "--PPY", "3000", "--NKU", "10", "--BKE", "1"}),
            "PTY=1\nPPX=-2000\nPPY=3000\nBKU=0\nBKE=1\nNKU=10\nNKE=2\nBIN=1\n"
            "保存しました：a.plm（文書）\n"
            "新しい文書の印刷設定として設定ファイル s.ini も書き換えます。\n"
            "保存しました：s.ini（新しい文書の印刷設定）\n");
  const PrintSettings stored{1, -2000, 3000, 0, 1, 10, 2, 1};
  EXPECT_EQ(LoadDoc("a.plm").GetPrintSettings(), stored);
  EXPECT_EQ(LoadDoc("a.plm").m_nPrintAdjustX, 5);
  EXPECT_EQ(ReadPrintSettings(SettingsFile::Load(Path("s.ini").string())), stored);

  // The defaults clear the adjustments too.
  Ok({"print-settings", "a.plm", "--settings", "s.ini", "--defaults", "--BIN", "0"});
  EXPECT_EQ(LoadDoc("a.plm").m_nPrintAdjustX, 0);
  EXPECT_EQ(LoadDoc("a.plm").BIN, 0);
  EXPECT_EQ(ReadPrintSettings(SettingsFile::Load(Path("s.ini").string())).PTY, 0);
}

TEST_F(CliTest, ADocumentWithBadPrintSettingsOpensOnTheDefaultsAndSaysSo) {
  Document bad = SheetDocument(1, 7);
  bad.PTY = 2;
  bad.NKU = 40;
  bad.SaveFile(Path("a.plm").string());
  const std::string warning =
      "plimora-cli: a.plm の印刷設定に使えない値があったため、既定値に戻しました（PTY=2, "
      "NKU=40）。\n";
  const std::vector<std::vector<std::string>> commands = {
      {"show", "a.plm", "--json"},
      {"marks", "a.plm", "--json"},
      {"report", "purchase", "a.plm"},
      {"extract", "a.plm", "--count", "5", "--seed", "1", "-o", "b.plm"},
      {"generate", "-o", "c.plm", "--add-to", "a.plm", "--hundreds", "1", "--tens", "2", "--ones",
       "3", "--bet", "box"},
      {"print-settings", "a.plm", "--settings", "s.ini", "-o", "d.plm", "--BIN", "0"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, warning);
  }
  // Every pattern kept; the bad fields took their defaults, the others stayed.
  EXPECT_EQ(Json::parse(Ok({"show", "a.plm", "--json"}))["m_patterns"].size(),
            bad.m_patterns.size());
  EXPECT_EQ(LoadDoc("b.plm").m_patterns.size(), 5u);
  const PatternList3 added = LoadDoc("c.plm").m_patterns;
  ASSERT_GE(added.size(), bad.m_patterns.size());
  EXPECT_EQ(PatternList3(added.begin(), added.begin() + 7), bad.m_patterns);
  const Document written = LoadDoc("d.plm");
  EXPECT_EQ(written.m_patterns, bad.m_patterns);
  EXPECT_EQ(written.GetPrintSettings(), (PrintSettings{0, 25, -15, 1, 1, 2, 10, 0}));
}

TEST_F(CliTest, SettingsFileValuesOutOfRangeOrTooLargeAreSaidOnce) {
  fs::create_directories(Path("config/plimora"));
  const fs::path ini = Path("config/plimora/plimorasys.ini");
  WriteAll(ini, "[PS]\nPPX=-5000\nPPY=100000000000000000000\nNKU=5\n");
  RunResult r = Run({"generate", "-o", "a.plm", "--hundreds", "1", "--tens", "1", "--ones", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "plimora-cli: " + ini.string() +
                       " の印刷設定に使えない値があったため、既定値に戻しました（PPX=-5000, "
                       "PPY=100000000000000000000）。\n");
  EXPECT_EQ(LoadDoc("a.plm").GetPrintSettings(), (PrintSettings{0, 0, 0, 0, 0, 5, 2, 1}));

  // Too large to be a settings file: every command goes on with the defaults and says so once,
  // and the file is never written over, not even by print-settings.
  const std::string large = "[PS]\nNKU=5\n;" + std::string(kMaxSettingsBytes, 'x') + "\n";
  WriteAll(ini, large);
  r = Run({"generate", "-o", "b.plm", "--hundreds", "1", "--tens", "1", "--ones", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(CountLines(r.err), 1u);
  EXPECT_THAT(r.err, HasSubstr("plimora-cli: " + ini.string() + ": 設定ファイルが大きすぎます"));
  EXPECT_EQ(LoadDoc("b.plm").GetPrintSettings(), PrintSettings{});
  r = Run({"print-settings", "b.plm", "--NKU", "6"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(CountLines(r.err), 1u);
  EXPECT_THAT(r.out, ::testing::EndsWith("NKU=6\nNKE=2\nBIN=1\n保存しました：b.plm（文書）\n"))
      << "the settings file was not written, so it is not named";
  EXPECT_EQ(LoadDoc("b.plm").NKU, 6);
  EXPECT_EQ(ReadAll(ini), large);
}

TEST_F(CliTest, PrintSettingsTouchTheSettingsFileOnlyAfterTheDocumentIsSaved) {
  SheetDocument(0, 3).SaveFile(Path("a.plm").string());
  const std::string before = "[PS]\nNKU=5\n";
  WriteAll(Path("s.ini"), before);
  const RunResult r = Run(
      {"print-settings", "a.plm", "--settings", "s.ini", "--NKU", "9", "-o", "missing/out.plm"});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(ReadAll(Path("s.ini")), before);
  const RunResult none = Run(
      {"print-settings", "a.plm", "--settings", "new.ini", "--NKU", "9", "-o", "missing/out.plm"});
  EXPECT_EQ(none.status, 3);
  EXPECT_FALSE(fs::exists(Path("new.ini")));
  // A settings file in a folder that is not there: refused, the folder never made.
  const RunResult folder =
      Run({"print-settings", "a.plm", "--settings", Path("nd/s.ini").string(), "--NKU", "9"});
  EXPECT_EQ(folder.status, 3);
  EXPECT_FALSE(fs::exists(Path("nd")));
}

TEST_F(CliTest, ASettingsFileWithAByteOrderMarkKeepsItsSections) {
  SheetDocument(0, 3).SaveFile(Path("a.plm").string());
  WriteAll(Path("s.ini"), "\xEF\xBB\xBF[PS]\nNKU=5\nPPX=30\n\n[DL]\nresultsHost=h:1\n");
  Ok({"generate", "-o", "b.plm", "--settings", "s.ini", "--hundreds", "1", "--tens", "1", "--ones",
      "1"});
  EXPECT_EQ(LoadDoc("b.plm").NKU, 5);
  EXPECT_EQ(LoadDoc("b.plm").PPX, 30);
  Ok({"print-settings", "a.plm", "--settings", "s.ini", "--NKE", "3"});
  EXPECT_EQ(ReadAll(Path("s.ini")),
            "[DL]\nresultsHost=h:1\n\n[PS]\nBIN=1\nBKE=1\nBKU=1\nNKE=3\nNKU=4\nPPX=25\nPPY=-15\n"
            "PTY=0\n");
}

TEST_F(CliTest, PredictionsOnTheShippedHistory) {
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  const std::vector<std::string> patterns = {"predict", "patterns", "--from", "1",     "--draw",
                                             "7114",    "--count",  "20",     "--bet", "box",
                                             "--seed",  "1",        "--json"};
  const std::string first = Ok(patterns);
  EXPECT_EQ(Ok(patterns), first);
  const Json json = Json::parse(first);
  ASSERT_EQ(json["predictedPatterns"].size(), 20u);
  ASSERT_EQ(json["patternScores"].size(), 20u);
  EXPECT_EQ(json["DigitScores"].size(), 30u);
  EXPECT_EQ(json["previousWinning"], "283");  // draw 7113

  // Applied to a new document as the window's OK does, under the mini bet.
  Ok({"predict", "patterns", "--from", "1", "--draw", "7114", "--count", "30", "--bet", "mini",
      "--exclude-frequent", "2,2,2", "-o", "p.plm"});
  Document doc = LoadDoc("p.plm");
  EXPECT_EQ(doc.m_patterns.size(), 30u);
  EXPECT_EQ(doc.m_nBetType, BET_MINI);
  EXPECT_EQ(doc.m_miniPatterns, DeriveMiniList(doc.m_patterns));
  EXPECT_EQ(doc.m_nCountBefore, 30);

  // Extraction by prediction data keeps the best 10, applied to the document.
  doc.m_nBetType = BET_STRAIGHT;
  doc.SaveFile(Path("p.plm").string());
  const Json kept = Json::parse(Ok({"predict", "extract", "p.plm", "--from", "7000", "--draw",
                                    "7114", "--count", "10", "--json"}));
  ASSERT_EQ(kept["patterns"].size(), 10u);
  doc = LoadDoc("p.plm");
  ASSERT_EQ(doc.m_patterns.size(), 10u);
  EXPECT_EQ(PatternKey(doc.m_patterns[0]), kept["patterns"][0]);

  const std::string digits = Ok({"predict", "digits", "--from", "1", "--draw", "7114", "--counts",
                                 "0,0,5", "--exclude-previous", "--seed", "4"});
  EXPECT_THAT(digits, ::testing::StartsWith("hundreds:\ntens:\nones: "));
  EXPECT_THAT(digits, HasSubstr("本命◎"));
  EXPECT_EQ(Json::parse(Ok({"predict", "digits", "--from", "1", "--draw", "7114", "--counts",
                            "1,2,3", "--json"}))["predictedDigits"]
                .size(),
            6u);
}

// The payouts file goes into the store beside the database (dates, prizes, winner counts),
// and the backtest prices its targets from there as from the file itself.
TEST_F(CliTest, ImportedPayoutsPriceTheBacktestFromTheStore) {
  const std::string payouts = std::string(PLIMORA_DATA_DIR) + "/numbers3-payouts.csv";
  // The history's dates go to another store, so that none is beside the database yet.
  Ok({"--store", "dates.sqlite", "db", "import",
      std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  std::vector<std::string> backtest = {"backtest",  "patterns", "--count", "5",     "--targets",
                                       "6864-6883", "--seed",   "1",       "--json"};
  EXPECT_TRUE(Json::parse(Ok(backtest))["cost"].is_null());
  EXPECT_FALSE(std::filesystem::exists(Path("plimora.sqlite"))) << "a reading command made it";

  // A payouts file with a bad row is refused whole: nothing stored anywhere.
  WriteAll(Path("bad.csv"), ReadAll(payouts) + "2025/12/31,9999,123,1,x,1,1,1,1,1,1,1,1\n");
  const RunResult bad = Run({"db", "import", "bad.csv"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_THAT(bad.err, HasSubstr("列「ストレート賞金」の値「x」"));
  EXPECT_FALSE(std::filesystem::exists(Path("plimora.sqlite")));

  const Json imported = Json::parse(Ok({"db", "import", payouts, "--json"}));
  EXPECT_EQ(imported["datesStored"], 7105);
  EXPECT_EQ(imported["payoutsStored"], 7105);
  const Json fromStore = Json::parse(Ok(backtest));
  EXPECT_EQ(fromStore["pricedTargets"], 20);
  backtest.insert(backtest.end(), {"--payouts", payouts});
  EXPECT_EQ(fromStore, Json::parse(Ok(backtest)));

  // --store names another file; a store that cannot be opened is a file error.
  EXPECT_THAT(Ok({"--store", "other.sqlite", "db", "import", payouts}),
              HasSubstr("other.sqlite に保存：抽選日 7105 件、賞金 7105 回分"));
  WriteAll(Path("junk.sqlite"), "not a database, just text that is long enough to be read");
  // The draws are saved before the store: their counts are printed all the same.
  const RunResult junk = Run({"--store", "junk.sqlite", "db", "import", payouts});
  EXPECT_EQ(junk.status, 3);
  EXPECT_THAT(junk.err, HasSubstr("junk.sqlite"));
  EXPECT_THAT(junk.out, HasSubstr("登録済み（スキップ）：7105 件"));
  EXPECT_THAT(junk.out, ::testing::Not(HasSubstr("に保存：")));
}

// A fresh folder filled from the shipped payouts: every draw's prizes, each published count,
// and unknown (NULL) for a count the file leaves empty; the latest 500 draws priced to its end.
TEST_F(CliTest, ShippedPayoutsStoreEveryPrizeAndLeaveUnpublishedCountsUnknown) {
  const std::string payouts = std::string(PLIMORA_DATA_DIR) + "/numbers3-payouts.csv";
  const Json imported = Json::parse(Ok({"db", "import", payouts, "--json"}));
  EXPECT_EQ(imported["added"], 7105);
  EXPECT_EQ(imported["payoutsStored"], 7105);

  // What the file says, cell by cell: draw → the five counts ("" unknown) and prizes.
  std::map<int, std::pair<std::vector<std::string>, std::vector<int64_t>>> file;
  std::istringstream rows(ReadAll(payouts));
  std::string row;
  std::getline(rows, row);
  while (std::getline(rows, row)) {
    std::vector<std::string> cells;
    std::istringstream fields(row);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    if (row.ends_with(',')) cells.emplace_back();
    ASSERT_EQ(cells.size(), 13u) << row;
    auto& [counts, prizes] = file[std::stoi(cells[1])];
    for (size_t k = 0; k < 5; ++k) {
      counts.push_back(cells[3 + 2 * k]);
      prizes.push_back(std::stoll(cells[4 + 2 * k]));
    }
  }
  ASSERT_EQ(file.size(), 7105u);
  ASSERT_EQ(file.rbegin()->first, 7105);

  SQLite::Database store(Path("plimora.sqlite").string(), SQLite::OPEN_READONLY);
  SQLite::Statement query(store,
                          "SELECT draw, kind, winners, prize FROM prizes ORDER BY draw, kind");
  size_t cells = 0, unknown = 0;
  while (query.executeStep()) {
    const int draw = query.getColumn(0).getInt();
    const int kind = query.getColumn(1).getInt();
    ASSERT_TRUE(file.count(draw)) << draw;
    const auto& [counts, prizes] = file.at(draw);
    EXPECT_EQ(query.getColumn(3).getInt64(), prizes[kind]) << draw << " " << kind;
    if (counts[kind].empty()) {
      EXPECT_TRUE(query.getColumn(2).isNull()) << draw << " " << kind;
      ++unknown;
    } else {
      EXPECT_EQ(query.getColumn(2).getInt64(), std::stoll(counts[kind])) << draw << " " << kind;
    }
    ++cells;
  }
  EXPECT_EQ(cells, 7105u * 5);
  // 59 draws without any count, and single cells of 6967, 6985 and 7034.
  EXPECT_EQ(unknown, 59u * 5 + 3);

  // With the history, the latest 500 draws (6614-7113) are priced to draw 7105 from the store.
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  const Json latest =
      Json::parse(Ok({"backtest", "patterns", "--count", "5", "--seed", "1", "--json"}));
  EXPECT_EQ(latest["targets"], 500);
  EXPECT_EQ(latest["pricedTargets"], 492);
  EXPECT_EQ(latest["firstPricedTarget"], "6614");
  EXPECT_EQ(latest["lastPricedTarget"], "7105");
}

TEST_F(CliTest, BacktestOnTheShippedHistory) {
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  const std::string payouts = std::string(PLIMORA_DATA_DIR) + "/numbers3-payouts.csv";
  const std::vector<std::string> box = {"backtest",  "patterns", "--count",   "20",
                                        "--bet",     "box",      "--targets", "6374-6873",
                                        "--payouts", payouts,    "--seed",    "1"};
  const std::string text = Ok(box);
  for (const char* line :
       {"targets         500 (draws 6374-6873)\n", "\nhits ", "\nexpected hits ", "\nratio ",
        "\np-value ", " yen (500 draws with prizes)\n", "\nwon ", "\nrandom won "}) {
    EXPECT_THAT(text, HasSubstr(line));
  }
  std::vector<std::string> json = box;
  json.insert(json.end(), {"--json", "--threads", "1", "--csv", "b.csv"});
  const Json one = Json::parse(Ok(json));
  json[json.size() - 3] = "2";
  EXPECT_EQ(Json::parse(Ok(json)), one);  // threads change nothing
  EXPECT_EQ(one["targets"], 500);
  EXPECT_NEAR(one["ratio"].get<double>(),
              one["hits"].get<double>() / one["expectedHits"].get<double>(), 1e-12);
  EXPECT_GT(one["pValue"].get<double>(), 0.0);
  EXPECT_LE(one["pValue"].get<double>(), 1.0);
  EXPECT_TRUE(one["won"].is_number() && one["randomWon"].is_number());

  // One CSV row per target, the running totals ending at the summary.
  const std::string csv = ReadAll(Path("b.csv"));
  EXPECT_EQ(CountLines(csv), 501u);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\r'), 0) << "UTF-8 with LF";
  EXPECT_TRUE(csv.starts_with("draw,winning,proposal,units,hit,chance,cumulativeHits,"));
  const std::string last = csv.substr(csv.rfind("\n6873,"));
  EXPECT_THAT(last, HasSubstr("," + std::to_string(one["hits"].get<int>()) + ","));
  // A box combination is bought once however many of its orders the prediction proposes: the
  // money is 200 yen a distinct combination, and chance that of as many distinct box bets.
  int64_t units = 0;
  std::istringstream rows(csv);
  std::string row;
  std::getline(rows, row);
  while (std::getline(rows, row)) {
    std::istringstream fields(row);
    std::string field;
    for (int column = 0; column < 4; ++column) std::getline(fields, field, ',');
    EXPECT_LE(std::stoi(field), 20);
    units += std::stoi(field);
  }
  EXPECT_LT(units, 500 * 20);
  EXPECT_EQ(one["cost"], units * 200);
  EXPECT_LT(one["expectedHits"].get<double>(), units / 210.0 + 1e-9);

  // The payouts end at draw 7105: the money covers 12 of the 20 targets, and says so.
  const std::vector<std::string> across = {"backtest",  "patterns", "--count",   "20",
                                           "--bet",     "box",      "--targets", "7094-7113",
                                           "--payouts", payouts,    "--seed",    "1"};
  const std::string acrossText = Ok(across);
  for (const char* line :
       {"targets         20 (draws 7094-7113)\n", "\npriced targets  12 (draws 7094-7105)\n",
        "\nnet ", "\nreturn rate "}) {
    EXPECT_THAT(acrossText, HasSubstr(line));
  }
  std::vector<std::string> acrossJson = across;
  acrossJson.push_back("--json");
  const Json partly = Json::parse(Ok(acrossJson));
  EXPECT_EQ(partly["pricedTargets"], 12);
  EXPECT_EQ(partly["firstPricedTarget"], "7094");
  EXPECT_EQ(partly["lastPricedTarget"], "7105");
  EXPECT_EQ(partly["net"], partly["won"].get<int64_t>() - partly["cost"].get<int64_t>());
  EXPECT_NEAR(partly["returnRate"].get<double>(),
              100.0 * partly["won"].get<double>() / partly["cost"].get<double>(), 1e-9);

  // K straight patterns: K/1000 a draw. Without payouts there is no money; the latest 500
  // draws by default.
  const Json straight = Json::parse(
      Ok({"backtest", "patterns", "--count", "20", "--seed", "3", "--json", "--window", "1000"}));
  EXPECT_NEAR(straight["expectedHits"].get<double>(), 10.0, 1e-9);
  EXPECT_EQ(straight["firstTarget"], "6614");
  EXPECT_TRUE(straight["cost"].is_null());
  EXPECT_TRUE(straight["returnRate"].is_null() && straight["firstPricedTarget"].is_null());
  // Without --seed the seed is drawn and reported: giving it back repeats the run.
  const Json drawn =
      Json::parse(Ok({"backtest", "patterns", "--count", "5", "--targets", "7001-7040", "--json"}));
  EXPECT_EQ(Json::parse(Ok({"backtest", "patterns", "--count", "5", "--targets", "7001-7040",
                            "--json", "--seed", std::to_string(drawn["seed"].get<uint64_t>())})),
            drawn);
  const Json digits = Json::parse(Ok({"backtest", "digits", "--counts", "2,3,4", "--targets",
                                      "7001-7100", "--exclude-previous", "--seed", "3", "--json"}));
  EXPECT_NEAR(digits["expectedHits"].get<double>(), 100 * 24 / 1000.0, 1e-9);
}

// The keys and test names scripts rely on, over the shipped history and a range of it.
TEST_F(CliTest, FairnessAndTheoryOnTheShippedHistory) {
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  const Json fairness = Json::parse(Ok({"fairness", "--json"}));
  EXPECT_EQ(fairness["draws"], 7113);
  EXPECT_EQ(fairness["alpha"], 0.01);
  const std::vector<std::string> names = {
      "uniformity-hundreds", "uniformity-tens", "uniformity-ones",
      "uniformity-numbers",  "poker",           "serial-hundreds",
      "serial-tens",         "serial-ones",     "sum",
      "repeat-hundreds",     "repeat-tens",     "repeat-ones"};
  ASSERT_EQ(fairness["tests"].size(), names.size());
  bool anyBelowAlpha = false;
  for (size_t i = 0; i < names.size(); ++i) {
    const Json& t = fairness["tests"][i];
    EXPECT_EQ(t["name"], names[i]);
    for (const char* key : {"statistic", "df", "pValue", "adjustedPValue"}) {
      EXPECT_TRUE(t[key].is_number()) << names[i] << " " << key;
    }
    EXPECT_GE(t["adjustedPValue"].get<double>(), t["pValue"].get<double>());
    anyBelowAlpha = anyBelowAlpha || t["adjustedPValue"].get<double>() < 0.01;
  }
  EXPECT_EQ(fairness["verdict"], anyBelowAlpha ? "suspicious" : "consistent");
  EXPECT_EQ(fairness["eras"].size(), 10u);
  EXPECT_EQ(Json::parse(Ok({"fairness", "--from", "6000", "--to", "6999", "--json"}))["draws"],
            1000);
  // The verdict and the eras are one Holm family; a short range's sparse cells are simulated.
  EXPECT_EQ(fairness["family"], 22);
  EXPECT_EQ(fairness["tests"][3]["method"], "chi-square");
  EXPECT_EQ(fairness["tests"][9]["method"], "exact");
  const Json recent = Json::parse(Ok({"fairness", "--from", "7100", "--json"}));
  EXPECT_EQ(recent["tests"][3]["method"], "monte-carlo");
  EXPECT_GE(recent["tests"][3]["simulations"].get<int>(), 10);
  // 14 draws are too few for eras of 50: no era scan, and the family is the tests alone.
  EXPECT_TRUE(recent["eras"].empty());
  EXPECT_EQ(recent["family"], 12);
  EXPECT_THAT(Ok({"fairness", "--from", "7100"}), HasSubstr("  simulated "));
  EXPECT_THAT(Ok({"fairness", "--from", "7100"}), HasSubstr("\neras       none: "));
  EXPECT_THAT(Ok({"fairness"}), HasSubstr("\nverdict    "));

  const Json theory = Json::parse(Ok({"theory", "--from", "7014", "--json"}));
  EXPECT_EQ(theory["draws"], 100);
  // How many categories chance leaves outside their bands, and Holm over the six features.
  EXPECT_EQ(theory["categories"], 67);
  // Whole counts at 100 draws leave less than 5 % outside each band: 1.76 in all.
  EXPECT_NEAR(theory["expectedOutside"].get<double>(), 1.76, 0.01);
  for (const Json& f : theory["features"]) {
    EXPECT_GE(f["adjustedPValue"].get<double>(), f["pValue"].get<double>());
  }
  EXPECT_THAT(Ok({"theory"}), HasSubstr("categories lie outside their 95% range; a fair draw "
                                        "leaves 3.0 outside on average"));
  const std::vector<std::string> features = {"sum",     "rootSum", "oddEven",
                                             "highLow", "spread",  "kind"};
  ASSERT_EQ(theory["features"].size(), features.size());
  for (size_t i = 0; i < features.size(); ++i) {
    const Json& f = theory["features"][i];
    EXPECT_EQ(f["name"], features[i]);
    EXPECT_EQ(f["df"], f["categories"].size() - 1);
    int observed = 0;
    for (const Json& c : f["categories"]) {
      observed += c["observed"].get<int>();
      EXPECT_NEAR(c["expected"].get<double>(), 100 * c["probability"].get<double>(), 1e-9);
      EXPECT_TRUE(c["value"].is_string());
    }
    EXPECT_EQ(observed, 100) << features[i];
  }
  EXPECT_EQ(theory["features"][2]["categories"][2]["value"], "OEO");
  EXPECT_EQ(theory["features"][5]["categories"][2]["value"], "triple");
}

// The commands only read: a folder without a database stays without one. A draw that repeats
// every time is suspicious.
TEST_F(CliTest, FairnessRefusesWhatItCannotTestAndCreatesNothing) {
  for (const char* command : {"fairness", "theory"}) {
    const RunResult empty = Run({command});
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(empty.err.starts_with(plimora::msg::analysis::kDatabaseEmpty)) << empty.err;
  }
  EXPECT_FALSE(fs::exists(Path("Numbers3DB.dat")));
  EXPECT_FALSE(fs::exists(Path("plimora.sqlite")));
  DrawDatabase db;
  for (int d = 1; d <= 30; ++d) {
    db.drawNumbers.push_back(std::to_string(d));
    db.winningNumbers.push_back("777");
  }
  SaveDatabase(db, Path("Numbers3DB.dat").string());
  EXPECT_EQ(Json::parse(Ok({"fairness", "--json"}))["verdict"], "suspicious");
  const RunResult reversed = Run({"fairness", "--from", "20", "--to", "10"});
  EXPECT_EQ(reversed.status, 1);
  EXPECT_THAT(reversed.err, HasSubstr("開始の開催回が終了の開催回より後になっています。"));
  const RunResult few = Run({"theory", "--from", "25"});
  EXPECT_EQ(few.status, 1);
  EXPECT_THAT(few.err, HasSubstr("指定した範囲の当選数字は 6 回分です。"));
  EXPECT_EQ(Run({"fairness", "--to", "x"}).status, 2);
}

// The done criterion, counted by hand: the CSV read line by line, each draw's digit sum tested
// directly, and the binomial tail summed term by term.
TEST_F(CliTest, AuditOfSumsMatchesAHandCountOfTheShippedHistory) {
  const std::string csv = std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv";
  Ok({"db", "import", csv});
  const Json audit =
      Json::parse(Ok({"audit", "--sum", "10-17", "--targets", "6001-7113", "--json"}));
  std::ifstream in(csv);
  std::string line;
  std::getline(in, line);  // header
  int targets = 0;
  int winnersKept = 0;
  while (std::getline(in, line)) {
    const int draw = std::stoi(line.substr(0, line.find(',')));
    const std::string number = line.substr(line.rfind(',') + 1, 3);
    if (draw < 6001 || draw > 7113) continue;
    ++targets;
    const int sum = (number[0] - '0') + (number[1] - '0') + (number[2] - '0');
    winnersKept += sum >= 10 && sum <= 17 ? 1 : 0;
  }
  int kept = 0;
  for (int n = 0; n < 1000; ++n) {
    const int sum = n / 100 + n / 10 % 10 + n % 10;
    kept += sum >= 10 && sum <= 17 ? 1 : 0;
  }
  const double share = kept / 1000.0;
  double pValue = 0.0;
  for (int k = winnersKept; k <= targets; ++k) {
    pValue += std::exp(std::lgamma(targets + 1.0) - std::lgamma(k + 1.0) -
                       std::lgamma(targets - k + 1.0) + k * std::log(share) +
                       (targets - k) * std::log1p(-share));
  }
  EXPECT_EQ(targets, 1113);
  EXPECT_EQ(audit["targets"], targets);
  EXPECT_EQ(audit["kept"], kept);
  EXPECT_DOUBLE_EQ(audit["share"].get<double>(), share);
  EXPECT_EQ(audit["winnersKept"], winnersKept);
  EXPECT_DOUBLE_EQ(audit["expectedWinnersKept"].get<double>(), targets * share);
  EXPECT_DOUBLE_EQ(audit["ratio"].get<double>(), winnersKept / (targets * share));
  EXPECT_NEAR(audit["pValue"].get<double>(), pValue, 1e-9);
  EXPECT_THAT(Ok({"audit", "--sum", "10-17", "--targets", "6001-7113"}),
              HasSubstr("winners kept    " + std::to_string(winnersKept)));
  // --holdout counts only the draws after it: the same as targets 6001-7113.
  const Json holdout = Json::parse(Ok({"audit", "--sum", "10-17", "--holdout", "6000", "--json"}));
  EXPECT_EQ(holdout["targets"], targets);
  EXPECT_EQ(holdout["winnersKept"], winnersKept);
  EXPECT_EQ(holdout["holdout"], 6000);
  EXPECT_EQ(holdout["firstDraw"], 6001);
  EXPECT_TRUE(audit["holdout"].is_null());
  EXPECT_EQ(Run({"audit", "--holdout", "7110"}).status, 1);  // three draws are too few
  // The text says what the p-value is worth, and how to test a rule picked by looking.
  EXPECT_THAT(Ok({"audit", "--sum", "16-17"}),
              HasSubstr("valid only for a rule fixed before draw 1; a rule picked by looking"));
  // Every number kept: chance keeps every winner, with certainty.
  const Json all = Json::parse(Ok({"audit", "--json"}));
  EXPECT_EQ(all["winnersKept"], all["targets"]);
  EXPECT_EQ(all["pValue"], 1.0);
}

TEST_F(CliTest, FilterAndGenerateCutByConditions) {
  Ok({"generate", "-o", "a.plm", "--hundreds", kAll, "--tens", kAll, "--ones", kAll});
  Ok({"judge", "a.plm", "--winning", "123"});
  const Json cut = Json::parse(Ok({"filter", "a.plm", "--spread", "0", "--json"}));
  EXPECT_EQ(cut["patterns"],
            Json({"000", "111", "222", "333", "444", "555", "666", "777", "888", "999"}));
  EXPECT_EQ(cut["countAfter"], 10);
  EXPECT_EQ(cut["countBefore"], 1000);
  const Document doc = LoadDoc("a.plm");
  EXPECT_TRUE(doc.m_hitList.empty());
  EXPECT_TRUE(doc.m_strWinNumber.empty());
  EXPECT_EQ(Ok({"filter", "a.plm", "--sum", "0-6", "--odd-even", "eee", "-o", "b.plm"}),
            "00001:   [ 000 ]\n00002:   [ 222 ]\n"
            "10 口 = 10 組合せ → 2 口 = 2 組合せ：当選確率 1.0 % → 0.2 %、代金 2,000 円 → 400 円\n"
            "2 口 = 2 組合せ：当選確率 0.2 %（無作為の 2 組合せと同じ）、代金 400 円\n");
  EXPECT_EQ(LoadDoc("a.plm").m_patterns.size(), 10u) << "-o leaves the input as it was";

  // Generation keeps only the new patterns that meet the conditions.
  const Json generated =
      Json::parse(Ok({"generate", "-o", "g.plm", "--hundreds", "13579", "--tens", kAll, "--ones",
                      kAll, "--kind", "triple", "--high-low", "HHH", "--json"}));
  EXPECT_EQ(generated["patterns"], Json({"555", "777", "999"}));

  struct Case {
    std::vector<std::string> args;
    const char* message;
    const char* named;  // the option named in the refusal, if any
  } cases[] = {
      {{"filter", "a.plm", "--sum", "28"}, msg::kConditionInvalid, "--sum"},
      {{"filter", "a.plm", "--odd-even", "OOX"}, msg::kConditionInvalid, "--odd-even"},
      {{"filter", "a.plm", "--kind", "quad"}, msg::kConditionInvalid, "--kind"},
      {{"audit", "--spread", "5-3"}, msg::kConditionInvalid, "--spread"},
      {{"generate", "-o", "c.plm", "--hundreds", "1", "--tens", "2", "--ones", "3", "--root-sum",
        "x"},
       msg::kConditionInvalid,
       "--root-sum"},
      {{"filter", "a.plm", "--sum", "27", "--kind", "single"}, msg::kNoPatternMeets, nullptr},
      {{"generate", "-o", "c.plm", "--bet", "mini", "--tens", "1", "--ones", "2", "--sum", "3"},
       msg::kFilterNotForMini,
       nullptr},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_TRUE(r.err.starts_with(c.message)) << what << "\n" << r.err;
    if (c.named != nullptr) {
      EXPECT_THAT(r.err, HasSubstr(c.named)) << what;
    }
  }
  EXPECT_EQ(LoadDoc("a.plm").m_patterns.size(), 10u);
  EXPECT_FALSE(fs::exists(Path("c.plm")));
  Ok({"bet", "a.plm", "mini"});
  const RunResult mini = Run({"filter", "a.plm", "--sum", "0-9"});
  EXPECT_EQ(mini.status, 1);
  EXPECT_THAT(mini.err, HasSubstr(msg::kFilterNotForMini));
}

TEST_F(CliTest, BacktestRefusals) {
  // An empty database: the refusal names the commands that fill it.
  const RunResult empty = Run({"backtest", "patterns", "--count", "5"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_TRUE(empty.err.starts_with(std::string(plimora::msg::analysis::kDatabaseEmpty) + "\n"))
      << empty.err;
  EXPECT_THAT(empty.err, HasSubstr("db import FILE.csv"));

  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  WriteAll(Path("bad.csv"),
           "No,当選数字,ストレート賞金,ボックス賞金,セット(ストレート)賞金,"
           "セット(ボックス)賞金,ミニ賞金\n1,191,1,1,1,1,1\n2,988,x,1,1,1,1\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"backtest", "digits", "--counts", "0,0,0"}, 1, "予想数字数を決めてください。"},
      {{"backtest", "patterns", "--count", "5", "--targets", "9000-9100"},
       1,
       "検証する開催回がデータベースにありません。"},
      {{"backtest", "patterns", "--count", "5", "--payouts", "bad.csv"},
       1,
       "3 行目：列「ストレート賞金」の値「x」：賞金は 0 以上の整数で、400,000,000 "
       "円以下にしてください（空欄は使えません）。"},
      {{"backtest", "patterns", "--count", "5", "--payouts", "missing.csv"}, 3, "missing.csv"},
      {{"backtest", "patterns", "--count", "5", "--bet", "boxed"}, 2, "boxed"},
      {{"backtest", "patterns", "--count", "5", "--window", "x"}, 2, "--window"},
      {{"backtest", "patterns", "--count", "5", "--window", "0"}, 1, "分析する回数は 1 以上"},
      {{"backtest", "patterns", "--count", "5", "--threads", "0"}, 2, "--threads"},
      {{"backtest", "guess"}, 2, "unknown backtest subcommand"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.args);
    EXPECT_THAT(r.err, HasSubstr(c.message)) << ::testing::PrintToString(c.args);
  }
}

// A box proposal lists several orders of one combination: the output says how many distinct
// combinations it buys and their chance beside as many random ones.
TEST_F(CliTest, PredictionsSayWhatTheProposalBuys) {
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  std::vector<std::string> args = {"predict", "patterns", "--from", "1",   "--draw", "7114",
                                   "--count", "20",       "--bet",  "box", "--seed", "3"};
  const std::string text = Ok(args);
  args.push_back("--json");
  const Json json = Json::parse(Ok(args));
  PatternList3 proposed;
  for (const auto& key : json["predictedPatterns"]) {
    const std::string k = key.get<std::string>();
    proposed.push_back({k[0] - '0', k[1] - '0', k[2] - '0'});
  }
  ASSERT_EQ(proposed.size(), 20u);
  const ProposalSummary expected = SummariseProposal(proposed, BET_BOX);
  EXPECT_LT(expected.bets, 20);
  EXPECT_EQ(json["proposal"]["patterns"], 20);
  EXPECT_EQ(json["proposal"]["bets"], expected.bets);
  EXPECT_DOUBLE_EQ(json["proposal"]["chance"].get<double>(), expected.chance);
  EXPECT_DOUBLE_EQ(json["proposal"]["randomChance"].get<double>(), expected.randomChance);
  EXPECT_TRUE(text.ends_with("\n" + FormatProposalSummary(expected) + "\n")) << text;
}

TEST_F(CliTest, PredictionRefusals) {
  Ok({"db", "add", "1", "123"});
  Ok({"db", "add", "2", "456"});
  Ok({"generate", "-o", "a.plm", "--hundreds", "1", "--tens", "2", "--ones", "3"});
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"predict", "digits", "--from", "1", "--draw", "2", "--counts", "1,1,1"},
       1,
       "すでに結果が出ています。\n現時点でのデータを元に予想しますので\n"
       "過去の予想は意味がありません。"},
      {{"predict", "digits", "--from", "9", "--draw", "3", "--counts", "1,1,1"},
       1,
       "指定した開催回のデータが見つかりませんでした。"},
      {{"predict", "digits", "--from", "1", "--draw", "5", "--counts", "1,1,1",
        "--exclude-previous"},
       1,
       "前回のデータがありません。"},
      {{"predict", "digits", "--from", "1", "--draw", "3", "--counts", "1,9,1"},
       1,
       "入力されたデータは正しくありません。\nplimora-cli: --counts 1,9,1: 十の位は0から5まで\n"},
      {{"predict", "digits", "--from", "1", "--draw", "3", "--counts", "1,1,1",
        "--exclude-frequent", "0,0,3"},
       1,
       "入力されたデータは正しくありません。\n"
       "plimora-cli: --exclude-frequent 0,0,3: 一の位は0から2まで\n"},
      {{"predict", "patterns", "--from", "1", "--draw", "3", "--count", "200"},
       1,
       "入力されたデータは正しくありません。\nplimora-cli: --count 200: 1から100まで\n"},
      {{"predict", "digits", "--from", "1", "--draw", "3", "--counts", "1,1"}, 2, "--counts"},
      {{"predict", "patterns", "--from", "1", "--draw", "3", "--count", "0"},
       1,
       "予想パターン数を決めてください。"},
      {{"predict", "patterns", "--from", "1", "--draw", "x3", "--count", "5"},
       1,
       "入力されたデータは正しくありません。"},
      {{"predict", "extract", "a.plm", "--from", "1", "--draw", "3", "--count", "1"},
       1,
       "入力されたデータは正しくありません。\n"
       "plimora-cli: --count 1: リストが1口なので、これより少なくできません\n"},
      {{"predict", "guess"}, 2, "unknown predict subcommand"},
  };
  const std::string before = ReadAll(Path("a.plm"));
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.args);
    EXPECT_THAT(r.err, HasSubstr(c.message)) << ::testing::PrintToString(c.args);
  }
  EXPECT_EQ(ReadAll(Path("a.plm")), before);
}

TEST_F(CliTest, BacktestAvoidingPopularNumbersBesideThePlainProposal) {
  const std::string payouts = std::string(PLIMORA_DATA_DIR) + "/numbers3-payouts.csv";
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  std::vector<std::string> run = {"backtest",  "patterns",  "--count", "20",
                                  "--targets", "6774-6873", "--seed",  "1",
                                  "--payouts", payouts,     "--json"};
  const Json plain = Json::parse(Ok(run));
  EXPECT_FALSE(plain.contains("avoidPopular"));
  run.insert(run.end(), {"--avoid-popular", "1.0"});
  const Json avoided = Json::parse(Ok(run));
  // The plain proposal's figures are unchanged; the narrowed one buys fewer units.
  for (const char* key : {"hits", "expectedHits", "cost", "won"})
    EXPECT_EQ(avoided[key], plain[key]);
  const Json& a = avoided["avoidPopular"];
  EXPECT_EQ(a["maxIndex"], 1.0);
  EXPECT_LT(a["cost"].get<int64_t>(), plain["cost"].get<int64_t>());
  EXPECT_LT(a["expectedHits"].get<double>(), plain["expectedHits"].get<double>());
  EXPECT_GE(a["cost"].get<int64_t>(), 0);
  for (const char* key : {"hits", "won", "returnRate"}) EXPECT_TRUE(a.contains(key)) << key;
  // returnRate is in percent, returnRatio the ratio won / cost that ledger summary also gives.
  for (const Json* report : {&plain, &a}) {
    EXPECT_DOUBLE_EQ((*report)["returnRatio"].get<double>(),
                     (*report)["returnRate"].get<double>() / 100.0);
    EXPECT_DOUBLE_EQ((*report)["returnRatio"].get<double>(),
                     static_cast<double>((*report)["won"].get<int64_t>()) /
                         static_cast<double>((*report)["cost"].get<int64_t>()));
  }

  const RunResult mini = Run({"backtest", "patterns", "--count", "5", "--bet", "mini", "--payouts",
                              payouts, "--avoid-popular", "1"});
  EXPECT_EQ(mini.status, 1);
  EXPECT_THAT(mini.err, HasSubstr("--avoid-popular"));
  EXPECT_EQ(Run({"backtest", "patterns", "--count", "5", "--avoid-popular", "x"}).status, 1);
}

TEST_F(CliTest, PopularityFromTheStoreOrAPayoutsFile) {
  const std::string payouts = std::string(PLIMORA_DATA_DIR) + "/numbers3-payouts.csv";
  // Nothing to estimate from: refused, and no store is made for it.
  const RunResult none = Run({"popularity"});
  EXPECT_EQ(none.status, 1);
  EXPECT_THAT(none.err, HasSubstr("--payouts"));
  EXPECT_FALSE(std::filesystem::exists(Path("plimora.sqlite")));

  Ok({"db", "import", payouts});
  const Json stored = Json::parse(Ok({"popularity", "--top", "3", "--json"}));
  ASSERT_EQ(stored["numbers"].size(), 1000u);
  EXPECT_EQ(stored["numbers"][7]["number"], "007");
  for (const char* key : {"index", "draws", "source", "expectedReturn"}) {
    EXPECT_TRUE(stored["numbers"][7].contains(key)) << key;
  }
  EXPECT_TRUE(stored["numbers"][777]["expectedReturn"]["box"].is_null());  // no box for 777
  EXPECT_EQ(stored["mostPopular"].size(), 3u);
  EXPECT_EQ(stored["leastPopular"].size(), 3u);
  const Json& v = stored["validation"];
  EXPECT_EQ(v["trainDraws"], "163-3603");
  EXPECT_EQ(v["testDraws"], "3604-7053");
  EXPECT_GT(v["leastPopularPrizeRatio"].get<double>(), v["mostPopularPrizeRatio"].get<double>());
  // The promise per fifth of the numbers, fitted on the earlier half, against the later half's
  // prizes (the draws without counts priced too: 3604-7105).
  ASSERT_EQ(v["calibration"].size(), 5u);
  int scored = 0;
  for (const Json& fifth : v["calibration"]) {
    EXPECT_NEAR(fifth["promised"].get<double>(), fifth["paid"].get<double>(), 0.05) << fifth;
    scored += fifth["draws"].get<int>();
  }
  EXPECT_EQ(scored, 7105 - 3603);
  EXPECT_EQ(stored["drawsPriced"], 7105 - 162);
  EXPECT_GT(stored["prizeExponent"]["straight"].get<double>(), -1.0);
  EXPECT_LT(stored["prizeExponent"]["straight"].get<double>(), 0.0);
  // mean straight prize / 1000 / 200 over the priced draws
  EXPECT_NEAR(stored["meanReturn"].get<double>(), 0.47, 0.01);
  // The most popular number pays least: its expected return is below the mean.
  const std::string most = stored["mostPopular"][0];
  EXPECT_LT(stored["numbers"][std::stoi(most)]["expectedReturn"]["straight"].get<double>(),
            stored["meanReturn"].get<double>());

  // The payouts file gives the same estimate as the store it was imported into.
  EXPECT_EQ(Json::parse(Ok({"popularity", "--payouts", payouts, "--json"}))["numbers"],
            stored["numbers"]);
  // --csv writes every number; the text names what popularity does not change.
  const std::string text = Ok({"popularity", "--top", "2", "--csv", "pop.csv"});
  EXPECT_THAT(text, HasSubstr("確率を変えません"));
  const Json& top = v["calibration"][4];
  char line[96];
  std::snprintf(line, sizeof line, "    5  promised %.3f  paid %.3f  (%d draws)\n",
                top["promised"].get<double>(), top["paid"].get<double>(), top["draws"].get<int>());
  EXPECT_THAT(text, HasSubstr(line));
  const std::string csv = ReadAll(Path("pop.csv"));
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1001);
  EXPECT_EQ(Run({"popularity", "--top", "0"}).status, 1);
}

// The done-criterion by hand: the shipped history and payouts imported, three purchases of
// saved lists (two of past draws, one pending), judged, and the totals counted by hand.
TEST_F(CliTest, LedgerJudgesSavedListsAgainstTheStoredPrizes) {
  // Reading commands before any store: nothing is created.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"ledger", "list"},
                                             {"ledger", "summary", "--json"},
                                             {"ledger", "verify"},
                                             {"ledger", "forecasts", "--json"},
                                             {"ledger", "budget"},
                                             {"ledger", "export", "out.csv"},
                                             {"ledger", "judge"}}) {
    Run(args);
    EXPECT_FALSE(fs::exists(Path("plimora.sqlite"))) << ::testing::PrintToString(args);
  }
  const RunResult noEntry = Run({"ledger", "claim", "1"});
  EXPECT_EQ(noEntry.status, 1);
  EXPECT_THAT(noEntry.err, HasSubstr("記録 1 はありません。"));
  EXPECT_FALSE(fs::exists(Path("plimora.sqlite")));

  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-payouts.csv"});
  // 156 157 158 159 straight; 179 379 box.
  Ok({"generate", "-o", "s.plm", "--hundreds", "1", "--tens", "5", "--ones", "6789"});
  Ok({"generate", "-o", "b.plm", "--hundreds", "13", "--tens", "7", "--ones", "9", "--bet", "box"});
  // Draws 6870-6873 (156, 973, 835, 412): 156 wins the straight prize of 6870, 82,900 yen;
  // 4 draws x 4 patterns x 200 = 3,200 yen. The draws are in the database: judged at once.
  EXPECT_EQ(Ok({"ledger", "add", "s.plm", "--draw", "6870", "--draws", "4", "--date", "2025-12-01",
                "--note", "=誕生日"}),
            "1\nentry 1  draw 6870  156  won 82,900 yen\nentry 1  draw 6871  973  no win\n"
            "entry 1  draw 6872  835  no win\nentry 1  draw 6873  412  no win\n"
            "第6870回 ストレート 156：82,900 円\n");
  // Bought after draw 6870 was drawn (2025-12-03): refused, both dates named, nothing kept.
  const RunResult late = Run({"ledger", "add", "s.plm", "--draw", "6870", "--date", "2025-12-04"});
  EXPECT_EQ(late.status, 1);
  EXPECT_THAT(late.err, HasSubstr("購入日 2025-12-04 は第 6870 回の抽選日 2025-12-03 より後です"));
  // Draws 6871-6872: 379 boxes 973 at 6871, 6,000 yen; 2 x 2 x 200 = 800 yen.
  EXPECT_EQ(Json::parse(Ok({"ledger", "add", "b.plm", "--draw", "6871", "--draws", "2", "--date",
                            "2025-12-04", "--json"})),
            Json::parse(R"({"id":2,"cost":800,"judged":[
                {"id":2,"draw":"6871","winningNumber":"973","won":6000},
                {"id":2,"draw":"6872","winningNumber":"835","won":0}],
                "notices":["第6871回 ボックス 379：6,000 円"]})"));
  Ok({"ledger", "budget", "--monthly", "1000"});
  // Not drawn yet: 800 yen pending, and over the month's budget: warned, not refused.
  const RunResult over = Run({"ledger", "add", "s.plm", "--draw", "7200", "--date", "2026-11-30"});
  EXPECT_EQ(over.status, 0);
  EXPECT_EQ(over.out, "3\n");
  EXPECT_EQ(Run({"ledger", "add", "s.plm", "--draw", "7201", "--date", "2026-11-30"}).err,
            "plimora-cli: 2026-11 の購入額 1,600 円が月の予算 1,000 円を超えました。\n");
  Ok({"ledger", "remove", "4"});

  // Everything drawn was judged when recorded.
  EXPECT_EQ(Ok({"ledger", "judge"}), "judged 0 draws, 0 new wins\n");

  // The budget is this month's: the purchases above were bought in other months.
  const Json expected = Json::parse(R"({"entries":3,"spent":4800,"won":88900,"net":84100,
      "returnRate":22.225,"pending":1,
      "budget":{"month":"MONTH","monthly":1000,"spent":0,"left":1000},
      "unclaimed":[{"id":1,"draw":"6870","won":82900,"deadline":"2026-12-03"},
                   {"id":2,"draw":"6871","won":6000,"deadline":"2026-12-04"}],
      "periods":[{"period":"2025-12","spent":4000,"won":88900,"returnRate":22.225},
                 {"period":"2026-11","spent":800,"won":0,"returnRate":null}]})");
  Json summary = Json::parse(Ok({"ledger", "summary", "--json"}));
  const std::string month = summary["budget"]["month"];
  EXPECT_EQ(month, Today().substr(0, 7));
  Json withMonth = expected;
  withMonth["budget"]["month"] = month;
  // The purchases of November 2026 count when that is this month.
  if (month == "2026-11") withMonth["budget"].update({{"spent", 800}, {"left", 200}});
  EXPECT_EQ(summary, withMonth);
  EXPECT_EQ(Json::parse(Ok({"ledger", "summary", "--by", "year", "--json"}))["periods"],
            Json::parse(R"([{"period":"2025","spent":4000,"won":88900,"returnRate":22.225},
                            {"period":"2026","spent":800,"won":0,"returnRate":null}])"));
  const std::string summaryText = Ok({"ledger", "summary"});
  EXPECT_THAT(summaryText, HasSubstr("budget       " + month + ": 1,000 yen, spent "));
  EXPECT_THAT(summaryText, HasSubstr("2025-12      spent 4,000 yen, won 88,900 yen, return rate "
                                     "2222.5%\n2026-11      spent 800 yen, won 0 yen, return "
                                     "rate -\n"));

  Ok({"ledger", "claim", "1"});
  const Json claimed = Json::parse(Ok({"ledger", "summary", "--json"}));
  EXPECT_EQ(claimed["unclaimed"].size(), 1u);
  EXPECT_EQ(claimed["won"], 88900);
  const RunResult again = Run({"ledger", "claim", "1"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "記録 1 に未受取の当選はありません。\n");

  const Json list = Json::parse(Ok({"ledger", "list", "--json"}));
  ASSERT_EQ(list["entries"].size(), 3u);
  EXPECT_EQ(list["entries"][1]["state"], "judged");
  EXPECT_EQ(list["entries"][1]["bet"], "box");
  EXPECT_EQ(list["entries"][1]["patterns"], Json::parse(R"(["179","379"])"));
  EXPECT_EQ(list["entries"][2]["state"], "pending");
  // The deadline 2026-12-04 of entry 2's win: passed or not, as of today.
  const bool expired = Today() > "2026-12-04";
  EXPECT_EQ(list["entries"][1]["expired"], expired);
  const std::string listed = Ok({"ledger", "list", "--long"});
  EXPECT_THAT(listed, HasSubstr(expired ? "2026-12-04 expired\n" : "2026-12-04 unclaimed\n"));
  EXPECT_THAT(listed, HasSubstr("judged         82,900       \n"
                                "      patterns 156 157 158 159\n      note     =誕生日\n"));
  EXPECT_THAT(Ok({"ledger", "list"}), Not(HasSubstr("patterns")));

  // The entries for a spreadsheet: marked as UTF-8, the note's formula kept inert.
  EXPECT_EQ(Ok({"ledger", "export", "out.csv"}), "exported 3 entries to out.csv\n");
  const std::string csv = ReadAll(Path("out.csv"));
  EXPECT_THAT(csv, ::testing::StartsWith("\xEF\xBB\xBF番号,種類,購入日,開始回,回数,申込タイプ,"
                                         "買い目,口数,購入額,状態,当せん額,未受取額,受取期限,"
                                         "メモ\n"));
  EXPECT_THAT(csv,
              HasSubstr("\n1,購入,2025-12-01,6870,4,ストレート,156 157 158 159,1,3200,判定済み,"
                        "82900,0,,'=誕生日\n"));
  // Standard output goes to a script: no mark.
  EXPECT_EQ(Ok({"ledger", "export", "-", "--by", "year"}),
            "期間,購入額,当せん額,収支\n2025,4000,88900,84900\n2026,800,0,-800\n");
  EXPECT_EQ(Ok({"ledger", "export", "totals.csv", "--by", "year"}),
            "exported 2 periods to totals.csv\n");
  EXPECT_EQ(ReadAll(Path("totals.csv")),
            "\xEF\xBB\xBF期間,購入額,当せん額,収支\n2025,4000,88900,84900\n2026,800,0,-800\n");
  EXPECT_EQ(Ok({"ledger", "export", "out.xlsx"}), "exported 3 entries to out.xlsx\n");
  // A zip holding the workbook's two sheets.
  const std::string xlsx = ReadAll(Path("out.xlsx"));
  EXPECT_THAT(xlsx, ::testing::StartsWith("PK"));
  EXPECT_THAT(xlsx, HasSubstr("xl/worksheets/sheet2.xml"));
  EXPECT_EQ(Run({"ledger", "export", "out.csv", "--by", "week"}).status, 2);
}

TEST_F(CliTest, SealedForecastsAreRefusedForKnownDrawsAndVerified) {
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  Ok({"generate", "-o", "s.plm", "--hundreds", "1", "--tens", "5", "--ones", "6789"});
  const RunResult known = Run({"ledger", "seal", "s.plm", "--draw", "6870"});
  EXPECT_EQ(known.status, 1);
  EXPECT_EQ(known.err,
            "第 6870 回の抽選結果はすでにデータベースにあるため、予想として封印できません。\n");
  EXPECT_TRUE(Json::parse(Ok({"ledger", "list", "--json"}))["entries"].empty());

  const Json first = Json::parse(Ok({"ledger", "seal", "s.plm", "--draw", "9001", "--json"}));
  EXPECT_EQ(first["previousHash"], "");
  const Json second = Json::parse(Ok({"ledger", "seal", "s.plm", "--draw", "9002", "--json"}));
  EXPECT_EQ(second["previousHash"], first["hash"]);
  EXPECT_EQ(second["head"], second["hash"]);
  const std::string head = second["hash"];
  EXPECT_EQ(Ok({"ledger", "verify"}), "intact  2 sealed forecasts\nhead    " + head + "\n");
  const Json forecasts = Json::parse(Ok({"ledger", "forecasts", "--json"}));
  EXPECT_EQ(forecasts["forecasts"][0]["patterns"], 4);
  EXPECT_DOUBLE_EQ(forecasts["forecasts"][0]["chance"].get<double>(), 0.004);
  EXPECT_TRUE(forecasts["forecasts"][0]["hit"].is_null());
  EXPECT_TRUE(forecasts["pValue"].is_null());
  EXPECT_EQ(Run({"ledger", "remove", "1"}).status, 1);

  {
    SQLite::Database raw(Path("plimora.sqlite").string(), SQLite::OPEN_READWRITE);
    raw.exec("UPDATE ledger_entries SET first_draw = 9003 WHERE id = 2");
  }
  const RunResult broken = Run({"ledger", "verify", "--json"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(Json::parse(broken.out),
            Json::parse(R"({"intact":false,"forecasts":2,"rules":0,"firstBroken":2,)"
                        R"("firstBrokenRule":null,"firstMismatch":null,)"
                        R"("head":")" +
                        head + R"(","headFound":null})"));
  EXPECT_THAT(broken.err, HasSubstr("封印した予想（記録 2）が封印したときと違います。"));
}

// A rule sealed now is tested on the draws of later days only: the seal's own day and a draw
// without a date are left out, chance is counted over the same draws, and conditions other
// than the sealed ones are refused. The rule is a link of the forecasts' chain.
TEST_F(CliTest, ASealedRuleIsAuditedOnTheDrawsAfterItsSeal) {
  std::string csv = "No,抽選日,当選数字\n";
  for (int draw = 1; draw <= 20; ++draw) {
    csv += std::to_string(draw) + ",2026/11/" + std::to_string(draw) + ",123\n";
  }
  WriteAll(Path("h.csv"), csv);
  Ok({"db", "import", "h.csv"});
  EXPECT_EQ(Run({"ledger", "seal-rule"}).status, 1);  // nothing to seal
  const Json rule = Json::parse(Ok({"ledger", "seal-rule", "--sum", "16-17", "--json"}));
  EXPECT_EQ(rule["conditions"], "--sum 16-17");
  EXPECT_EQ(rule["previousHash"], "");
  EXPECT_EQ(rule["head"], rule["hash"]);
  const std::string id = std::to_string(rule["id"].get<int64_t>());
  EXPECT_EQ(Run({"audit", "--sealed", id}).status, 1);  // nothing drawn after it yet

  // Draw 21 on the seal's day in Japan; 22-25 on later days (970 and 980 sum 16 and 17); 26
  // without a date.
  const std::optional<int> sealDay = JapanDayOf(rule["sealedAt"].get<std::string>());
  ASSERT_TRUE(sealDay);
  Ok({"db", "add", "21", "970", "--date", CalendarDateText(*sealDay)});
  const char* later[] = {"970", "980", "123", "456"};
  for (int i = 0; i < 4; ++i) {
    Ok({"db", "add", std::to_string(22 + i), later[i], "--date",
        "2099-01-0" + std::to_string(i + 1)});
  }
  Ok({"db", "add", "26", "880"});
  const Json audit = Json::parse(Ok({"audit", "--sealed", id, "--json"}));
  int kept = 0;
  for (int n = 0; n < 1000; ++n) {
    const int sum = n / 100 + n / 10 % 10 + n % 10;
    kept += sum == 16 || sum == 17 ? 1 : 0;
  }
  const double share = kept / 1000.0;
  EXPECT_EQ(audit["targets"], 4);
  EXPECT_EQ(audit["firstDraw"], 22);
  EXPECT_EQ(audit["lastDraw"], 25);
  EXPECT_EQ(audit["winnersKept"], 2);
  EXPECT_DOUBLE_EQ(audit["expectedWinnersKept"].get<double>(), 4 * share);
  EXPECT_NEAR(audit["pValue"].get<double>(),
              1 - std::pow(1 - share, 4) - 4 * share * std::pow(1 - share, 3), 1e-12);
  EXPECT_EQ(audit["outOfSample"], true);
  EXPECT_EQ(audit["sealed"]["conditions"], "--sum 16-17");
  EXPECT_EQ(audit["sealed"]["sealDay"], CalendarDateText(*sealDay));
  EXPECT_EQ(audit["sealed"]["leftOutOnSealDay"], 1);
  EXPECT_EQ(audit["sealed"]["leftOutUndated"], 1);
  // The sealed conditions given again, written otherwise, are the same rule.
  const std::string text = Ok({"audit", "--sealed", id, "--spread", "0-9", "--sum", "16-17"});
  EXPECT_THAT(text, HasSubstr("winners kept    2 (chance keeps 0.5 over the same draws)"));
  EXPECT_THAT(text, HasSubstr("left out        1 drawn on the seal's day"));
  EXPECT_THAT(text, HasSubstr("an out-of-sample count"));
  EXPECT_EQ(Json::parse(Ok({"audit", "--sum", "16-17", "--json"}))["outOfSample"], false);

  const RunResult other = Run({"audit", "--sealed", id, "--sum", "10-17"});
  EXPECT_EQ(other.status, 1);
  EXPECT_THAT(other.err,
              HasSubstr("（--sum 10-17）は封印した条件 " + id + "（--sum 16-17）と違います"));
  EXPECT_THAT(Run({"audit", "--sealed", "99"}).err, HasSubstr("封印した条件 99 はありません"));
  EXPECT_EQ(Run({"audit", "--sealed", id, "--holdout", "20"}).status, 2);

  // A forecast sealed after the rule follows it in the chain; verify counts both.
  Ok({"generate", "-o", "s.plm", "--hundreds", "1", "--tens", "5", "--ones", "6789"});
  const Json forecast = Json::parse(Ok({"ledger", "seal", "s.plm", "--draw", "90", "--json"}));
  EXPECT_EQ(forecast["previousHash"], rule["hash"]);
  const std::string head = forecast["head"];
  EXPECT_EQ(Ok({"ledger", "verify"}),
            "intact  1 sealed forecasts, 1 sealed rules\nhead    " + head + "\n");
  {
    SQLite::Database raw(Path("plimora.sqlite").string(), SQLite::OPEN_READWRITE);
    raw.exec("UPDATE sealed_rules SET conditions = '--sum 15-17'");
  }
  const RunResult broken = Run({"ledger", "verify", "--json"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(Json::parse(broken.out)["firstBrokenRule"], rule["id"]);
  EXPECT_THAT(broken.err, HasSubstr("封印した条件 " + id + " が封印したときと違います"));
  EXPECT_THAT(Run({"audit", "--sealed", id}).err, HasSubstr("ハッシュと合いません"));
}

// A mistyped draw number records nothing and says the bound; an add or a seal prints the entry
// it wrote, even when another entry was written after it in the same moment (a trigger stands
// in for another program here).
// A box list without K削減 (112 122 212: 122 and 212 are one bet) bought with units of its
// own, for a draw already typed with its prizes: priced at once, and the repeat told.
TEST_F(CliTest, LedgerAddTakesUnitsJudgesAKnownDrawAndWarnsOfABetBoughtTwice) {
  Ok({"generate", "-o", "bx.plm", "--hundreds", "12", "--tens", "12", "--ones", "2", "--bet",
      "box"});
  Ok({"db", "add", "100", "122", "--date", "2026-01-05", "--prizes",
      "90000,30000,60000,15000,9000"});
  const RunResult added = Run({"ledger", "add", "bx.plm", "--draw", "100", "--units", "3", "--date",
                               "2026-01-05", "--note", "三口"});
  EXPECT_EQ(added.status, 0) << added.err;
  // Two patterns hit the box of 122, 3 units each: 6 × 30,000.
  EXPECT_EQ(added.out,
            "1\nentry 1  draw 100  122  won 180,000 yen\n第100回 ボックス 122 212：180,000 円\n");
  EXPECT_EQ(added.err,
            "plimora-cli: 同じ買い目を重ねて買っています：122（122 212）。重複 1 点で、600 円が"
            "余分です（ボックスは K削減で同じ組合せを除けます）。\n");
  const Json entry = Json::parse(Ok({"ledger", "list", "--json"}))["entries"][0];
  EXPECT_EQ(entry["units"], 3);
  EXPECT_EQ(entry["cost"], 3 * 3 * 200);
  EXPECT_EQ(entry["state"], "judged");
  EXPECT_THAT(Ok({"ledger", "list", "--long"}),
              HasSubstr("\n      patterns 112 122 212\n      note     三口\n"));
  for (const char* units : {"0", "11"}) {
    const RunResult refused = Run({"ledger", "add", "bx.plm", "--draw", "101", "--units", units});
    EXPECT_EQ(refused.status, 1) << units;
    EXPECT_THAT(refused.err, HasSubstr("口数は 1〜10")) << units;
  }
  EXPECT_EQ(Json::parse(Ok({"ledger", "list", "--json"}))["entries"].size(), 1u);
}

TEST_F(CliTest, LedgerAddIsAllOrNothingAndReceiptsAreTheEntryWritten) {
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  Ok({"generate", "-o", "s.plm", "--hundreds", "1", "--tens", "5", "--ones", "6789"});
  for (const std::vector<std::string>& draw :
       {std::vector<std::string>{"--draw", "1000000000"},
        std::vector<std::string>{"--draw", "2147483647", "--draws", "20"},
        std::vector<std::string>{"--draw", "99990", "--draws", "20"}}) {
    std::vector<std::string> args = {"ledger", "add", "s.plm"};
    args.insert(args.end(), draw.begin(), draw.end());
    const RunResult refused = Run(args);
    EXPECT_EQ(refused.status, 1) << draw[1];
    EXPECT_THAT(refused.err, HasSubstr("1〜99999")) << draw[1];
  }
  EXPECT_EQ(Ok({"ledger", "list", "--json"}), "{\"entries\":[]}\n");
  EXPECT_EQ(Run({"ledger", "seal", "s.plm", "--draw", "100000"}).status, 1);

  Ok({"ledger", "add", "s.plm", "--draw", "7200"});
  {
    SQLite::Database raw(Path("plimora.sqlite").string(), SQLite::OPEN_READWRITE);
    raw.exec(
        "CREATE TRIGGER other AFTER INSERT ON ledger_entries WHEN NEW.note <> 'other' BEGIN "
        "INSERT INTO ledger_entries (kind, bought, first_draw, draws, bet_type, units, patterns, "
        "note) VALUES (0, '2026-12-01', 7300, 1, 0, 1, '999', 'other'); END");
  }
  EXPECT_EQ(Json::parse(Ok({"ledger", "add", "s.plm", "--draw", "7201", "--draws", "2", "--json"})),
            Json::parse(R"({"id":2,"cost":1600,"judged":[],"notices":[]})"));
  const Json sealed = Json::parse(Ok({"ledger", "seal", "s.plm", "--draw", "9001", "--json"}));
  EXPECT_EQ(sealed["id"], 4);
  EXPECT_EQ(sealed["hash"].get<std::string>().size(), 64u);
  EXPECT_THAT(Ok({"ledger", "verify"}), HasSubstr("intact  1 sealed forecasts"));
}

// No output replaces the store, the draw database, a document being read, or a file holding one
// of ours of another kind; the refusal says why and the file keeps every byte.
TEST_F(CliTest, NoOutputLandsOnTheStoreTheDatabaseOrAnotherOfOurFiles) {
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  Ok({"generate", "-o", "s.plm", "--hundreds", "1", "--tens", "5", "--ones", "6789"});
  Ok({"ledger", "add", "s.plm", "--draw", "7200"});
  Ok({"ledger", "backup", "copy.sqlite"});
  fs::copy_file(Path("Numbers3DB.dat"), Path("draws-copy.dat"));
  const std::vector<std::vector<std::string>> writers = {
      {"ledger", "export", "plimora.sqlite"},
      {"ledger", "export", "Numbers3DB.dat"},
      {"ledger", "export", "copy.sqlite"},
      {"ledger", "export", "draws-copy.dat"},
      {"ledger", "export", "s.plm"},
      {"db", "export", "plimora.sqlite"},
      {"frequency", "--csv", "Numbers3DB.dat"},
      {"report", "purchase", "s.plm", "-o", "s.plm"},
      {"report", "purchase", "s.plm", "-o", "copy.sqlite"},
      {"generate", "-o", "plimora.sqlite", "--hundreds", "1", "--tens", "2", "--ones", "3"},
      {"generate", "-o", "draws-copy.dat", "--hundreds", "1", "--tens", "2", "--ones", "3"},
      {"ledger", "backup", "Numbers3DB.dat"},
      {"ledger", "backup", "plimora.sqlite"},
      {"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv", "--db",
       "copy.sqlite"},
  };
  std::map<std::string, std::string> before;
  for (const char* file :
       {"plimora.sqlite", "Numbers3DB.dat", "copy.sqlite", "draws-copy.dat", "s.plm"}) {
    before[file] = ReadAll(Path(file));
  }
  for (const std::vector<std::string>& args : writers) {
    const RunResult refused = Run(args);
    EXPECT_EQ(refused.status, 1) << ::testing::PrintToString(args);
    EXPECT_THAT(refused.err, HasSubstr("何も書き込んでいません")) << ::testing::PrintToString(args);
  }
  for (const auto& [file, bytes] : before) EXPECT_EQ(ReadAll(Path(file)), bytes) << file;
  // What is ours of the same kind may be replaced: a document by a document, a copy by a copy.
  Ok({"generate", "-o", "s.plm", "--hundreds", "4", "--tens", "5", "--ones", "6"});
  Ok({"ledger", "backup", "copy.sqlite"});
  Ok({"ledger", "export", "out.csv"});
  Ok({"ledger", "export", "out.csv"});
}

// A forecast is sealed only when the draw is known to be still to come, and verify judges the
// sealed forecasts again: a stored miss turned into a hit is named.
TEST_F(CliTest, SealNeedsTheDrawsAndVerifyFindsAChangedResult) {
  Ok({"generate", "-o", "s.plm", "--hundreds", "1", "--tens", "5", "--ones", "6789"});
  const RunResult noDatabase = Run({"ledger", "seal", "s.plm", "--draw", "7100"});
  EXPECT_EQ(noDatabase.status, 1);
  EXPECT_THAT(noDatabase.err, HasSubstr("抽選結果がない"));
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-payouts.csv"});
  // Drawn, as the store's prizes say, though an older draw file would not know it.
  Ok({"db", "add", "1", "123", "--db", "older.dat"});
  const RunResult stored = Run({"ledger", "seal", "s.plm", "--draw", "6870", "--db", "older.dat"});
  EXPECT_EQ(stored.status, 1);
  EXPECT_THAT(stored.err, HasSubstr("抽選済み"));
  EXPECT_EQ(Ok({"ledger", "list", "--json"}), "{\"entries\":[]}\n");

  const std::string last =
      Json::parse(Ok({"db", "list", "--json", "--last", "1"}))["draws"][0][0].get<std::string>();
  const int next = std::stoi(last) + 1;
  Ok({"ledger", "seal", "s.plm", "--draw", std::to_string(next)});
  {
    SQLite::Database raw(Path("plimora.sqlite").string(), SQLite::OPEN_READWRITE);
    raw.exec(
        "INSERT INTO ledger_results (entry, draw, winning_number, hits_straight, hits_box, "
        "hits_set_straight, hits_set_box, hits_mini) VALUES (1, " +
        std::to_string(next) + ", '000', 0, 0, 0, 0, 0)");
  }
  Ok({"db", "add", std::to_string(next), "156"});
  const RunResult changed = Run({"ledger", "verify", "--json"});
  EXPECT_EQ(changed.status, 1);
  EXPECT_EQ(Json::parse(changed.out)["firstMismatch"], 1);
  EXPECT_THAT(changed.err, HasSubstr("当せん番号 156 と合いません"));
}

// Reading commands take the store as it is: an empty file stays empty, a folder or a device
// is refused rather than read as an empty ledger, a later schema is not switched to WAL.
TEST_F(CliTest, ReadingCommandsNeverChangeTheStore) {
  std::ofstream(Path("plimora.sqlite")).close();
  for (const char* command : {"list", "summary", "verify", "forecasts", "budget"}) {
    Ok({"ledger", command});
  }
  EXPECT_EQ(fs::file_size(Path("plimora.sqlite")), 0u);
  EXPECT_FALSE(fs::exists(Path("plimora.sqlite-wal")));

  fs::remove(Path("plimora.sqlite"));
  {
    SQLite::Database raw(Path("plimora.sqlite").string(),
                         SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    raw.exec("PRAGMA user_version = 99");
  }
  const std::string later = ReadAll(Path("plimora.sqlite"));
  EXPECT_EQ(Run({"ledger", "list"}).status, 3);
  EXPECT_EQ(Run({"ledger", "add", "x.plm", "--draw", "1"}).status, 3);
  EXPECT_EQ(ReadAll(Path("plimora.sqlite")), later);

  fs::remove(Path("plimora.sqlite"));
  fs::create_directory(Path("plimora.sqlite"));
  const RunResult folder = Run({"ledger", "list"});
  EXPECT_EQ(folder.status, 3);
  EXPECT_THAT(folder.err, HasSubstr("通常のファイルではない"));
  EXPECT_EQ(Run({"ledger", "list", "--store", "/dev/null"}).status, 3);
  fs::create_symlink(Path("nowhere/plimora.sqlite"), Path("link.sqlite"));
  Ok({"generate", "-o", "s.plm", "--hundreds", "1", "--tens", "5", "--ones", "6789"});
  EXPECT_EQ(Run({"ledger", "add", "s.plm", "--draw", "7200", "--store", "link.sqlite"}).status, 3);
  EXPECT_FALSE(fs::exists(Path("nowhere")));
}

// The chain alone cannot show that its last forecasts were cut off: the head kept elsewhere can.
TEST_F(CliTest, AKeptHeadFindsTheLastForecastsRemoved) {
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  Ok({"generate", "-o", "s.plm", "--hundreds", "1", "--tens", "5", "--ones", "6789"});
  const std::string first = Json::parse(Ok({"ledger", "seal", "s.plm", "--draw", "9001", "--json"}))["hash"];
  const std::string head = Json::parse(Ok({"ledger", "seal", "s.plm", "--draw", "9002", "--json"}))["head"];
  EXPECT_THAT(Ok({"ledger", "verify", "--head", head}), HasSubstr("intact  2 sealed forecasts"));
  EXPECT_THAT(Ok({"ledger", "verify", "--head", first}), HasSubstr("intact")) << "sealed after it";
  {
    SQLite::Database raw(Path("plimora.sqlite").string(), SQLite::OPEN_READWRITE);
    raw.exec("DELETE FROM ledger_entries WHERE id = 2");
  }
  EXPECT_EQ(Ok({"ledger", "verify"}), "intact  1 sealed forecasts\nhead    " + first + "\n");
  const RunResult cut = Run({"ledger", "verify", "--head", head});
  EXPECT_EQ(cut.status, 1);
  EXPECT_THAT(cut.err, HasSubstr("を持つ封印済みの予想も条件もありません"));
  EXPECT_EQ(Json::parse(Run({"ledger", "verify", "--head", head, "--json"}).out)["headFound"], false);
  EXPECT_THAT(Run({"ledger", "verify", "--head", "xyz"}).err, HasSubstr("64 桁の 16 進数"));
}

// ---- what a list buys, told beside it ----

// Every command that prints or changes a list ends with the proposal line of the list it left
// (patterns, distinct combinations, chance, cost for the document's units), gives the same in
// its JSON, and a command that cuts the list says it before -> after.
TEST_F(CliTest, EveryCommandThatPrintsOrChangesAListSaysWhatItBuys) {
  // Two units of each pattern, as the mark sheet prints them: the cost counts both.
  fs::create_directories(Path("config/plimora"));
  WriteAll(Path("config/plimora/plimorasys.ini"), "[PS]\nBKU=1\nNKU=2\n");
  Ok({"generate", "-o", "a.plm", "--hundreds", "1234", "--tens", "1234", "--ones", "1234", "--bet",
      "box"});
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool cuts;
  } cases[] = {
      {"generate",
       {"generate", "-o", "a.plm", "--hundreds", "1234", "--tens", "1234", "--ones", "1234",
        "--bet", "box"},
       false},
      {"show", {"show", "a.plm"}, false},
      {"filter", {"filter", "a.plm", "--sum", "5-8"}, true},
      {"extract", {"extract", "a.plm", "--count", "9", "--seed", "2"}, true},
      {"delete", {"delete", "a.plm", "--number", "1"}, true},
      {"bet", {"bet", "a.plm", "straight"}, false},
  };
  for (const Case& c : cases) {
    // The same step as JSON on a copy, then as text on the document itself.
    fs::copy_file(Path("a.plm"), Path("j.plm"), fs::copy_options::overwrite_existing);
    const Document before = LoadDoc("a.plm");
    std::vector<std::string> asJson = c.args;
    std::replace(asJson.begin(), asJson.end(), std::string("a.plm"), std::string("j.plm"));
    asJson.push_back("--json");
    Json json = Json::parse(Ok(asJson));
    const std::string text = Ok(c.args);
    const Document after = LoadDoc("a.plm");
    const ProposalSummary was = SummariseDocumentList(before);
    const ProposalSummary is = SummariseDocumentList(after);
    EXPECT_EQ(is.units, 2) << c.name;
    EXPECT_EQ(is.cost, 200 * 2 * static_cast<int64_t>(after.ActiveListLength())) << c.name;
    EXPECT_TRUE(text.ends_with("\n" + FormatListSummary(is) + "\n")) << c.name << "\n" << text;
    EXPECT_THAT(text, ::testing::EndsWith("円（各 2 口）\n")) << c.name;
    EXPECT_EQ(json["proposal"]["patterns"], is.patterns) << c.name;
    EXPECT_EQ(json["proposal"]["bets"], is.bets) << c.name;
    EXPECT_DOUBLE_EQ(json["proposal"]["chance"].get<double>(), is.chance) << c.name;
    EXPECT_EQ(json["proposal"]["units"], 2) << c.name;
    EXPECT_EQ(json["proposal"]["cost"], is.cost) << c.name;
    if (c.name != std::string("show")) {
      // Patterns and distinct combinations side by side: the counts are patterns.
      EXPECT_EQ(json["countAfter"], is.patterns) << c.name;
      EXPECT_EQ(json["combinations"], is.bets) << c.name;
    }
    EXPECT_EQ(text.find(FormatCutSummary(was, is)) != std::string::npos, c.cuts) << c.name;
    EXPECT_EQ(json.contains("proposalBefore"), c.cuts) << c.name;
    if (c.cuts) {
      EXPECT_EQ(json["proposalBefore"]["patterns"], was.patterns) << c.name;
      EXPECT_EQ(json["proposalBefore"]["bets"], was.bets) << c.name;
      EXPECT_LE(is.chance, was.chance) << c.name;
      EXPECT_LT(is.cost, was.cost) << c.name;
    }
  }
}

// A box list without K reduction buys combinations again: generate says how many patterns
// repeat one and what they cost; with K reduction there is nothing to say.
TEST_F(CliTest, ABoxListWithoutKReductionSaysWhatItsRepeatsCost) {
  const std::vector<std::string> args = {"generate", "-o",     "a.plm", "--hundreds",
                                         "123",      "--tens", "123",   "--ones",
                                         "123",      "--bet",  "box",   "--json"};
  Json json = Json::parse(Ok(args));
  // 123 in six orders, 112 … 332 in three each: 24 patterns, 7 combinations.
  EXPECT_EQ(json["countAfter"], 24);
  EXPECT_EQ(json["combinations"], 7);
  EXPECT_EQ(json["repeats"], Json::parse(R"({"patterns":17,"cost":3400})"));
  const std::string text = Ok(std::vector<std::string>(args.begin(), args.end() - 1));
  EXPECT_THAT(text, HasSubstr("同じ組合せの並べ替えが 17 口あり、その代金 3,400 円"));
  // 123 wins on six numbers, each double on three.
  EXPECT_THAT(text, HasSubstr("\n24 口 = 7 組合せ：当選確率 2.4 %"));
  EXPECT_THAT(text, ::testing::EndsWith("、代金 4,800 円\n"));

  const std::string reduced = Ok({"generate", "-o", "k.plm", "--hundreds", "123", "--tens", "123",
                                  "--ones", "123", "--bet", "box", "--k-reduce", "--seed", "1"});
  EXPECT_THAT(reduced, ::testing::Not(HasSubstr("並べ替え")));
  EXPECT_THAT(reduced, HasSubstr("\n7 口 = 7 組合せ：当選確率 2.4 %"));
  EXPECT_THAT(reduced, ::testing::EndsWith("、代金 1,400 円\n"));
}

// 「人気の番号を除く」 on the command line: the least popular patterns (by the index popularity
// gives), or those up to an index, kept in their order; the return per yen before and after.
TEST_F(CliTest, FilterDropsPopularNumbersAsTheWindowDoes) {
  const std::string payouts = std::string(PLIMORA_DATA_DIR) + "/numbers3-payouts.csv";
  Json popularity = Json::parse(Ok({"popularity", "--payouts", payouts, "--json"}));
  std::map<std::string, double> index;
  for (const auto& n : popularity["numbers"]) index[n["number"]] = n["index"].get<double>();

  Ok({"generate", "-o", "a.plm", "--hundreds", "01", "--tens", "0123456789", "--ones", "7"});
  const PatternList3 list = LoadDoc("a.plm").m_patterns;
  ASSERT_EQ(list.size(), 20u);
  const auto keys = [](const PatternList3& patterns) {
    std::vector<std::string> out;
    for (const Pattern3& p : patterns) out.push_back(PatternKey(p));
    return out;
  };
  // By hand: the 5 smallest indexes, and every index up to 1.0, in list order.
  std::vector<std::string> byIndex = keys(list);
  std::stable_sort(byIndex.begin(), byIndex.end(),
                   [&](const std::string& a, const std::string& b) { return index[a] < index[b]; });
  const std::set<std::string> least(byIndex.begin(), byIndex.begin() + 5);
  std::vector<std::string> leastInOrder;
  std::vector<std::string> upToOne;
  for (const std::string& k : keys(list)) {
    if (least.contains(k)) leastInOrder.push_back(k);
    if (index[k] <= 1.0) upToOne.push_back(k);
  }
  ASSERT_FALSE(upToOne.empty());
  ASSERT_LT(upToOne.size(), list.size());

  Json kept = Json::parse(Ok(
      {"filter", "a.plm", "--least-popular", "5", "--payouts", payouts, "-o", "l.plm", "--json"}));
  EXPECT_EQ(kept["patterns"], Json(leastInOrder));
  EXPECT_GT(kept["returnPerYen"]["after"].get<double>(),
            kept["returnPerYen"]["before"].get<double>());
  EXPECT_EQ(kept["proposalBefore"]["patterns"], 20);
  Json dropped = Json::parse(Ok({"filter", "a.plm", "--avoid-popular", "1.0", "--payouts", payouts,
                                 "-o", "d.plm", "--json"}));
  EXPECT_EQ(dropped["patterns"], Json(upToOne));
  const std::string text =
      Ok({"filter", "a.plm", "--least-popular", "5", "--payouts", payouts, "-o", "t.plm"});
  EXPECT_THAT(
      text, HasSubstr("人気の番号を除きました：20 パターン → 5 パターン　1 円あたりの期待払戻し "));
  EXPECT_THAT(text, HasSubstr("20 口 = 20 組合せ → 5 口 = 5 組合せ：当選確率 2.0 % → 0.5 %"));
  EXPECT_EQ(LoadDoc("a.plm").m_patterns, list) << "-o leaves the input alone";

  // From the store once the payouts are imported; conditions cut first.
  Ok({"db", "import", payouts});
  Json both = Json::parse(
      Ok({"filter", "a.plm", "--sum", "8-10", "--least-popular", "1", "-o", "b.plm", "--json"}));
  ASSERT_EQ(both["patterns"].size(), 1u);
  const std::string k = both["patterns"][0];
  EXPECT_THAT(k, ::testing::AnyOf("017", "027", "037", "107", "117", "127"));

  Ok({"generate", "-o", "m.plm", "--tens", "12", "--ones", "3", "--bet", "mini"});
  struct Refused {
    std::vector<std::string> args;
    int status;
    const char* message;
  } refused[] = {
      {{"filter", "a.plm", "--least-popular", "20"},
       1,
       "plimora-cli: --least-popular 20: 1から19まで"},
      {{"filter", "a.plm", "--avoid-popular", "0.01"},
       1,
       "plimora-cli: --avoid-popular 0.01: 0.05-20"},
      {{"filter", "a.plm", "--avoid-popular", "0.1"}, 1, "すべてのパターンが除かれてしまいます。"},
      {{"filter", "a.plm", "--avoid-popular", "1", "--least-popular", "3"}, 2, "--least-popular"},
      {{"filter", "m.plm", "--least-popular", "1"}, 1, "ミニ"},
      {{"--store", "none.sqlite", "filter", "a.plm", "--least-popular", "3"}, 1, "賞金と当選口数"},
  };
  const std::string before = ReadAll(Path("a.plm"));
  for (const Refused& r : refused) {
    const RunResult run = Run(r.args);
    EXPECT_EQ(run.status, r.status) << ::testing::PrintToString(r.args) << run.err;
    EXPECT_THAT(run.err, HasSubstr(r.message)) << ::testing::PrintToString(r.args);
  }
  EXPECT_EQ(ReadAll(Path("a.plm")), before);
  EXPECT_FALSE(fs::exists(Path("none.sqlite")));
}

// audit with a document: how much of the player's own list the conditions keep, in patterns and
// distinct combinations, beside the share of all 1,000 numbers.
TEST_F(CliTest, AuditGivesTheListsOwnShare) {
  Ok({"db", "import", std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv"});
  Ok({"generate", "-o", "a.plm", "--hundreds", "123", "--tens", "123", "--ones", "123", "--bet",
      "box"});
  // Sums 4-5 keep 112 121 211 113 131 311 122 212 221: 9 of 24 patterns, 3 of 7 combinations.
  Json json = Json::parse(Ok({"audit", "a.plm", "--sum", "4-5", "--json"}));
  EXPECT_EQ(json["list"], Json::parse(R"({"file":"a.plm","patterns":24,"kept":9,"share":0.375,
                                          "combinations":7,"combinationsKept":3})"));
  EXPECT_EQ(json["kept"], Json::parse(Ok({"audit", "--sum", "4-5", "--json"}))["kept"])
      << "the share of all numbers stays";
  EXPECT_THAT(Ok({"audit", "a.plm", "--sum", "4-5"}),
              HasSubstr("\nyour list       9 / 24 patterns (37.5%), 3 / 7 combinations kept\n"));
  EXPECT_TRUE(Json::parse(Ok({"audit", "--sum", "4-5", "--json"}))["list"].is_null());
  Ok({"bet", "a.plm", "mini"});
  const RunResult mini = Run({"audit", "a.plm", "--sum", "4-5"});
  EXPECT_EQ(mini.status, 1);
  EXPECT_THAT(mini.err, HasSubstr(msg::kFilterNotForMini));
}

// What a newcomer met: quiet commands, values refused without saying what is allowed, a
// documented spelling refused.
TEST_F(CliTest, CommandsSayWhatTheyDidAndWhatIsAllowed) {
  // db add says what it added; a draw held with the same number only gains its prizes or date.
  EXPECT_EQ(Ok({"db", "add", "7114", "123", "--date", "2026-11-13"}),
            "追加しました：第 7114 回 123（Numbers3DB.dat）\n");
  EXPECT_EQ(Ok({"db", "add", "7114", "123", "--date", "2026-11-14"}),
            "第 7114 回の賞金・日付を保存しました（./plimora.sqlite）\n");
  Ok({"db", "add", "7115", "456"});
  // db list shows the dates the store holds.
  EXPECT_EQ(Ok({"db", "list", "--last", "2"}), "7114 123 2026-11-14\n7115 456\n");
  EXPECT_EQ(Json::parse(Ok({"db", "list", "--last", "2", "--json"}))["dates"],
            Json::parse(R"(["2026-11-14",null])"));

  // --kind in either case, as for the other letters.
  Ok({"generate", "-o", "a.plm", "--hundreds", "12", "--tens", "12", "--ones", "3"});
  EXPECT_EQ(
      Json::parse(Ok({"filter", "a.plm", "--kind", "SINGLE", "-o", "b.plm", "--json"}))["patterns"],
      Json::parse(R"(["123","213"])"));
  EXPECT_EQ(Json::parse(Ok({"generate", "-o", "t.plm", "--hundreds", "12", "--tens", "12", "--ones",
                            "12", "--kind", "Triple", "--json"}))["patterns"],
            Json::parse(R"(["111","222"])"));

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"db", "add", "7116", "12"},
       1,
       "数字が正しく入力されていません。\nplimora-cli: WIN 12: 3桁の数字（000から999）\n"},
      {{"backtest", "patterns", "--count", "5", "--targets", "-5"},
       2,
       "--targets -5: 開催回の範囲 A-B（例：7000-7114）か 1 回だけの A を、1 以上の整数で"},
      {{"audit", "--sum", "9", "--targets", "7000-x"}, 2, "--targets 7000-x: 開催回の範囲 A-B"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.args);
    EXPECT_THAT(r.err, HasSubstr(c.message)) << ::testing::PrintToString(c.args);
    EXPECT_THAT(r.err, ::testing::Not(HasSubstr("not a valid number")));
  }
  EXPECT_EQ(CountLines(Ok({"db", "list"})), 2u);
}

// print-settings writes two files: it names the document once saved and the settings file
// before changing it, so a settings file that cannot be written leaves both said.
TEST_F(CliTest, PrintSettingsNamesEachFileItChanges) {
  SheetDocument(0, 3).SaveFile(Path("a.plm").string());
  WriteAll(Path("s.ini"), "[PS]\nNKU=5\n");
  fs::permissions(Path("s.ini"), fs::perms::owner_read | fs::perms::group_read);
  const RunResult r = Run({"print-settings", "a.plm", "--settings", "s.ini", "--NKU", "9"});
  EXPECT_EQ(r.status, 3);
  EXPECT_THAT(r.out, HasSubstr("保存しました：a.plm（文書）\n"
                               "新しい文書の印刷設定として設定ファイル s.ini も書き換えます。\n"));
  EXPECT_THAT(r.err, HasSubstr("s.ini"));
  EXPECT_EQ(LoadDoc("a.plm").NKU, 9);
  EXPECT_EQ(ReadAll(Path("s.ini")), "[PS]\nNKU=5\n");

  // Every key the command takes is defined in its help, and K reduction in generate's.
  const std::string help = Ok({"print-settings", "--help"});
  for (const char* key : {"PTY", "PPX", "PPY", "BKU", "NKU", "BKE", "NKE", "BIN"}) {
    EXPECT_THAT(help, ::testing::ContainsRegex(std::string("\n  ") + key + "  [a-z0-9]")) << key;
  }
  EXPECT_THAT(Ok({"generate", "--help"}), HasSubstr("K削減 (K reduction)"));
}

// The README's week of play, run line by line as written from a folder holding the shipped
// files in data/: the results host in the settings file is a server on 127.0.0.1 that gives the
// two draws recorded, the first won by the list.
TEST_F(CliTest, TheReadmeWeekOfPlayRunsAsWritten) {
  const std::string readme = ReadAll(fs::path(PLIMORA_DATA_DIR) / ".." / "README.md");
  const size_t section = readme.find("\n### A week of play\n");
  ASSERT_NE(section, std::string::npos);
  const size_t open = readme.find("```sh\n", section);
  const size_t close = readme.find("```\n", open + 6);
  ASSERT_NE(close, std::string::npos);
  std::vector<std::vector<std::string>> commands;
  std::istringstream lines(readme.substr(open + 6, close - open - 6));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    ASSERT_EQ(args.front(), "plimora-cli") << line;
    args.erase(args.begin());
    commands.push_back(args);
  }
  ASSERT_GE(commands.size(), 8u);

  fs::create_directories(Path("data"));
  for (const char* name : {"numbers3-history.csv", "numbers3-payouts.csv"}) {
    fs::copy_file(fs::path(PLIMORA_DATA_DIR) / name, Path("data") / name);
  }
  ResultServer server;
  fs::create_directories(Path("config/plimora"));
  WriteAll(Path("config/plimora/plimorasys.ini"), "[DL]\nresultsHost=" + server.Host() + "\n");

  std::map<std::string, std::string> said;  // the output of each command word pair
  std::set<std::string> steps;
  for (const auto& args : commands) {
    const std::string step = args[0] + (args.size() > 1 && args[0] == "db" ? " " + args[1] : "") +
                             (args[0] == "ledger" ? " " + args[1] : "");
    if (step == "db update") {
      // The draws come out: the first one is a number of the list recorded.
      const Document bought = LoadDoc("week.plm");
      ASSERT_FALSE(bought.m_patterns.empty());
      server.AddDraw("7114", PatternKey(bought.m_patterns.front()),
                     {"90,000円", "15,000円", "52,500円", "7,500円", "9,000円"});
      server.AddDraw("7115", "000", {"90,000円", "該当なし", "該当なし", "該当なし", "9,000円"});
    }
    const RunResult r = Run(args);
    ASSERT_EQ(r.status, 0) << ::testing::PrintToString(args) << "\n" << r.err;
    said[step] += r.out;
    steps.insert(step);
  }
  // import → list → cut → avoid popular → record → update → judge → claim.
  for (const char* step : {"db import", "generate", "filter", "ledger add", "db update",
                           "ledger judge", "ledger claim"}) {
    EXPECT_TRUE(steps.contains(step)) << step;
  }
  EXPECT_THAT(said["generate"], HasSubstr("口 = "));
  EXPECT_THAT(said["filter"], HasSubstr(" → "));
  EXPECT_THAT(said["filter"], HasSubstr("人気の番号を除きました"));
  EXPECT_EQ(said["db update"].substr(0, 8),
            "7114 " + PatternKey(LoadDoc("week.plm").m_patterns.front()));
  EXPECT_THAT(said["ledger judge"], HasSubstr("第7114回 ボックス"));
  Json summary = Json::parse(Ok({"ledger", "summary", "--json"}));
  EXPECT_EQ(summary["won"], 15000);
  EXPECT_TRUE(summary["unclaimed"].empty()) << "claimed";
}

}  // namespace
}  // namespace plimora
