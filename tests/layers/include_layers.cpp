// Reads the #include lines of every source file under a source root and checks each edge between
// folders against the allowed layering. Prints the folder graph (edge, number of includes, and
// "NOT ALLOWED" beside an edge outside the layering), then each offending include; exits 1 when
// there is one. Usage: include_layers SOURCE_ROOT [ARCHITECTURE_DOC]
//
// With a document (docs/architecture.md), its tables must say what this file allows: each core
// folder's row names exactly the folders it may include, and every window folder has a row.
//
// Folders: core/<subsystem>, cli, gui/<window folder>; Qt is a folder of its own ("Qt").

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Folders = std::set<std::string>;

// What each core subsystem may include besides itself: database over common, analysis over
// database, prediction over analysis and the workbench, backtest over prediction; printing over
// the workbench. The workbench knows documents and their lists, nothing of files of draws.
const std::map<std::string, Folders>& CoreLayers() {
  static const std::map<std::string, Folders> layers = {
      {"core/common", {}},
      {"core/database", {"core/common"}},
      {"core/analysis", {"core/common", "core/database"}},
      {"core/workbench", {"core/common"}},
      {"core/printing", {"core/common", "core/workbench"}},
      {"core/prediction", {"core/common", "core/database", "core/analysis", "core/workbench"}},
      {"core/backtest",
       {"core/common", "core/database", "core/analysis", "core/workbench", "core/prediction"}},
      // The store keeps what the draw file cannot (dates, prizes, the ledger); it knows draws
      // and documents, nothing of the analysis above them.
      // What an import stores beside the draws includes a payouts file's prizes.
      {"core/store", {"core/common", "core/database", "core/workbench", "core/backtest"}},
      // The fairness tests read the draws as the analysis parses them, and the features of a
      // number as the workbench's conditions count them.
      {"core/fairness", {"core/common", "core/database", "core/analysis", "core/workbench"}},
      // The ledger judges purchases as the workbench does, prices them from the store, checks
      // the winning numbers it reads back as the draw database does, and sets sealed forecasts
      // beside the backtest's chance.
      {"core/ledger",
       {"core/common", "core/store", "core/workbench", "core/backtest", "core/database"}},
      // Popularity reads the prizes and winner counts the backtest's payouts and the store hold.
      {"core/popularity", {"core/common", "core/workbench", "core/backtest", "core/store"}},
  };
  return layers;
}

// Window folders that build on another window's widgets; any other edge between windows (and
// every edge into the shell or from gui/common into a window) is a cycle in the making.
const std::set<std::pair<std::string, std::string>>& WindowEdges() {
  static const std::set<std::pair<std::string, std::string>> edges = {
      {"gui/prediction", "gui/workbench"},  // predictions fill the workbench's lists
      {"gui/backtest", "gui/prediction"},   // the backtest reuses the prediction options
  };
  return edges;
}

bool IsCore(const std::string& folder) { return folder.rfind("core/", 0) == 0; }
bool IsGui(const std::string& folder) { return folder.rfind("gui/", 0) == 0; }

bool Allowed(const std::string& from, const std::string& to) {
  if (from == to) return true;
  if (to == "Qt") return IsGui(from);
  if (IsCore(from)) {
    const auto layer = CoreLayers().find(from);
    return layer != CoreLayers().end() && layer->second.count(to) > 0;
  }
  if (from == "cli") return IsCore(to);
  if (!IsGui(from)) return false;
  if (IsCore(to) || from == "gui/shell") return true;
  if (to == "gui/common") return true;
  if (from == "gui/common") return false;
  return WindowEdges().count({from, to}) > 0;
}

// "core/database/x.h" -> "core/database"; "cli/x.h" -> "cli"; anything else -> "".
std::string FolderOf(const std::string& path) {
  const auto first = path.find('/');
  if (first == std::string::npos) return "";
  const std::string top = path.substr(0, first);
  if (top == "cli") return "cli";
  if (top != "core" && top != "gui") return "";
  const auto second = path.find('/', first + 1);
  if (second == std::string::npos) return "";
  return path.substr(0, second);
}

// The backticked words of `cell` before its first ':' (the description after it may name more).
std::set<std::string> NamedFolders(const std::string& cell) {
  std::set<std::string> names;
  const std::string head = cell.substr(0, cell.find(':'));
  const std::regex ticked("`([^`]+)`");
  for (auto it = std::sregex_iterator(head.begin(), head.end(), ticked); it != std::sregex_iterator();
       ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

// The rows "| `folder` | cell |" of the document, by folder.
std::map<std::string, std::string> TableRows(const fs::path& doc) {
  std::map<std::string, std::string> rows;
  std::ifstream in(doc);
  const std::regex row(R"(^\|\s*`([a-z/]+)`\s*\|(.*)\|\s*$)");
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_match(line, m, row)) rows[m[1]] = m[2];
  }
  return rows;
}

// Prints each disagreement between the document and the layering; returns their number.
int CheckDocument(const fs::path& doc, const fs::path& root) {
  const std::map<std::string, std::string> rows = TableRows(doc);
  int faults = 0;
  auto fault = [&faults, &doc](const std::string& what) {
    std::cout << doc.filename().string() << ": " << what << "\n";
    ++faults;
  };
  for (const auto& [folder, allowed] : CoreLayers()) {
    const std::string name = folder.substr(std::string("core/").size());
    const auto row = rows.find(name);
    if (row == rows.end()) {
      fault("no row for core/" + name);
      continue;
    }
    Folders expected;
    for (const std::string& to : allowed) expected.insert(to.substr(std::string("core/").size()));
    if (NamedFolders(row->second) != expected) {
      std::string list;
      for (const std::string& e : expected) list += (list.empty() ? "`" : ", `") + e + "`";
      fault("the row of core/" + name + " must name exactly " + (list.empty() ? "none" : list));
    }
  }
  for (const auto& entry : fs::directory_iterator(root / "gui")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && rows.count("gui/" + name) == 0) fault("no row for gui/" + name);
  }
  return faults;
}

struct Include {
  std::string file;  // relative to the root
  int line = 0;
  std::string target;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: include_layers SOURCE_ROOT [ARCHITECTURE_DOC]\n";
    return 2;
  }
  const fs::path root(argv[1]);
  if (!fs::is_directory(root)) {
    std::cerr << "include_layers: not a folder: " << root << "\n";
    return 2;
  }
  const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  const std::regex qtHeader(R"(^Q[A-Za-z]*(/.*)?$)");

  std::map<std::pair<std::string, std::string>, int> edges;
  std::vector<Include> offending;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    const std::string relative = fs::relative(path, root).generic_string();
    const std::string from = FolderOf(relative);
    if (from.empty()) continue;
    std::ifstream in(path);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
      std::smatch m;
      if (!std::regex_search(text, m, includeLine)) continue;
      const std::string target = m[2];
      std::string to = m[1] == "<" && std::regex_match(target, qtHeader) ? "Qt" : FolderOf(target);
      if (to.empty() || to == from) continue;
      ++edges[{from, to}];
      if (!Allowed(from, to)) offending.push_back({relative, number, target});
    }
  }

  for (const auto& [edge, count] : edges) {
    std::cout << edge.first << " -> " << edge.second << " (" << count << ")"
              << (Allowed(edge.first, edge.second) ? "" : "  NOT ALLOWED") << "\n";
  }
  for (const auto& inc : offending) {
    std::cout << inc.file << ":" << inc.line << ": includes " << inc.target
              << ", outside the layering\n";
  }
  std::cout << edges.size() << " edges, " << offending.size() << " includes outside the layering\n";
  const int docFaults = argc == 3 ? CheckDocument(argv[2], root) : 0;
  return offending.empty() && docFaults == 0 ? 0 : 1;
}
