// Reads every source file under a source root and lists the constants defined at the scope of a
// named namespace (`constexpr ... kName = ...`) with their fully qualified names. Fails on a name
// defined in two places, on a name that repeats one of an enclosing namespace (a window
// retyping a shared word under the shared word's name, which then hides it), and on the same
// name with the same value in two namespaces (a shared word retyped). Prints each fault, then a
// count. Usage: text_names SOURCE_ROOT
//
// The reading is a small scanner, not a compiler: comments and literals are blanked out first,
// then namespaces, other braces and constexpr definitions are followed.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Definition {
  std::string file;  // relative to the root
  int line = 0;
  std::string value;  // the initializer as written, blanks collapsed
};

// `text` from `from` to the `;` that ends the definition, outside any bracket, with runs of
// blanks made one space. `code` is `text` blanked, so a `;` inside a literal does not count.
std::string Initializer(const std::string& text, const std::string& code, size_t from) {
  int depth = 0;
  size_t end = from;
  for (; end < code.size(); ++end) {
    const char c = code[end];
    if (c == '{' || c == '(' || c == '[') ++depth;
    if (c == '}' || c == ')' || c == ']') --depth;
    if (c == ';' && depth <= 0) break;
  }
  std::string value;
  for (size_t k = from; k < end; ++k) {
    const bool blank = std::isspace(static_cast<unsigned char>(text[k])) != 0;
    if (!blank) {
      value += text[k];
    } else if (!value.empty() && value.back() != ' ') {
      value += ' ';
    }
  }
  return value;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The text with comments and string and character literals replaced by blanks, lines kept.
std::string Blanked(const std::string& text) {
  std::string out = text;
  auto blank = [&out](size_t from, size_t to) {
    for (size_t i = from; i < to && i < out.size(); ++i) {
      if (out[i] != '\n') out[i] = ' ';
    }
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "//") == 0) {
      const size_t end = text.find('\n', i);
      blank(i, end == std::string::npos ? text.size() : end);
      i = end == std::string::npos ? text.size() : end;
    } else if (text.compare(i, 2, "/*") == 0) {
      const size_t end = text.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? text.size() : end + 2;
      blank(i, stop);
      i = stop;
    } else if (text.compare(i, 2, "R\"") == 0 && (i == 0 || !IsWordChar(text[i - 1]))) {
      const size_t open = text.find('(', i);
      const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
      const size_t end = text.find(close, open);
      const size_t stop = end == std::string::npos ? text.size() : end + close.size();
      blank(i, stop);
      i = stop;
    } else if (text[i] == '"' || (text[i] == '\'' && (i == 0 || !IsWordChar(text[i - 1])))) {
      // A quote after a digit is a digit separator (1'000), not a character literal.
      const char quote = text[i];
      size_t j = i + 1;
      while (j < text.size() && text[j] != quote && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
      blank(i, j + 1);
      i = j + 1;
    } else {
      ++i;
    }
  }
  return out;
}

std::string Join(const std::vector<std::string>& scopes) {
  std::string name;
  for (const std::string& s : scopes) name += s + "::";
  return name;
}

// Adds every constant `file` defines at the scope of a named namespace to `found`, keyed by its
// fully qualified name.
void Collect(const std::string& relative, const std::string& text,
             std::map<std::string, std::vector<Definition>>& found) {
  const std::string code = Blanked(text);
  // One entry per open brace: a namespace's name, "" for an unnamed namespace or any other brace.
  std::vector<std::string> braces;
  std::vector<std::string> named;  // the names of the enclosing namespaces, while all are named
  int line = 1;
  auto word = [&code](size_t at) {
    size_t end = at;
    while (end < code.size() && (IsWordChar(code[end]) || code[end] == ':')) ++end;
    return code.substr(at, end - at);
  };
  auto skipBlanks = [&code, &line](size_t at) {
    while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at])) != 0) {
      if (code[at] == '\n') ++line;
      ++at;
    }
    return at;
  };
  auto atNamespaceScope = [&braces, &named] {
    return !braces.empty() && named.size() == braces.size();
  };
  size_t i = 0;
  while (i < code.size()) {
    const char c = code[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == '{') {
      braces.push_back("");
      ++i;
    } else if (c == '}') {
      if (!braces.empty()) {
        if (named.size() == braces.size()) named.pop_back();
        braces.pop_back();
      }
      ++i;
    } else if (IsWordChar(c) && (i == 0 || !IsWordChar(code[i - 1]))) {
      const std::string w = word(i);
      i += w.size();
      if (w == "namespace") {
        size_t at = skipBlanks(i);
        const std::string name = word(at);
        at = skipBlanks(at + name.size());
        if (at < code.size() && code[at] == '{') {
          const bool wasNamed = named.size() == braces.size();
          braces.push_back(name);
          if (wasNamed && !name.empty()) named.push_back(name);
          i = at + 1;
        }
      } else if (w == "constexpr" && (atNamespaceScope() || braces.empty())) {
        // The declarator's name is the last word before "=", "[" or "{".
        const int defined = line;
        std::string last;
        size_t at = i;
        while (at < code.size() && code[at] != '=' && code[at] != '[' && code[at] != '{' &&
               code[at] != ';' && code[at] != '(') {
          if (code[at] == '\n') ++line;
          if (IsWordChar(code[at]) && !IsWordChar(code[at - 1])) last = word(at);
          ++at;
        }
        if (at < code.size() && code[at] != ';' && code[at] != '(' && !last.empty()) {
          found[Join(named) + last].push_back({relative, defined, Initializer(text, code, at)});
        }
        i = at;
      }
    } else {
      ++i;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: text_names SOURCE_ROOT\n";
    return 2;
  }
  const fs::path root(argv[1]);
  if (!fs::is_directory(root)) {
    std::cerr << "text_names: not a folder: " << root << "\n";
    return 2;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());

  std::map<std::string, std::vector<Definition>> found;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Collect(fs::relative(path, root).generic_string(), text.str(), found);
  }

  auto where = [](const Definition& d) { return d.file + ":" + std::to_string(d.line); };
  int faults = 0;
  for (const auto& [name, definitions] : found) {
    for (size_t k = 1; k < definitions.size(); ++k) {
      std::cout << where(definitions[k]) << ": " << name << " defined again (first at "
                << where(definitions[0]) << ")\n";
      ++faults;
    }
    // The same name in each enclosing namespace: a::b::kX hides a::kX.
    const size_t end = name.rfind("::");
    if (end == std::string::npos) continue;
    const std::string base = name.substr(end + 2);
    for (size_t at = name.rfind("::", end - 1); at != std::string::npos && at > 0;
         at = name.rfind("::", at - 1)) {
      const auto outer = found.find(name.substr(0, at + 2) + base);
      if (outer == found.end()) continue;
      std::cout << where(definitions[0]) << ": " << name << " repeats " << outer->first << " (at "
                << where(outer->second[0]) << ")\n";
      ++faults;
    }
  }
  // The same word under the same name in two namespaces (each window's own 「閉じる」): a
  // shared word retyped, which belongs once in a namespace both can read.
  std::map<std::pair<std::string, std::string>, std::string> words;  // (name, value) -> first
  for (const auto& [name, definitions] : found) {
    const size_t end = name.rfind("::");
    const std::string base = end == std::string::npos ? name : name.substr(end + 2);
    const auto [first, added] = words.emplace(std::pair(base, definitions[0].value), name);
    if (added) continue;
    // An inner namespace's copy of an outer word is reported above, as hiding it.
    const std::string firstScope = first->second.substr(0, first->second.size() - base.size());
    const std::string scope = name.substr(0, name.size() - base.size());
    if (scope.starts_with(firstScope) || firstScope.starts_with(scope)) continue;
    std::cout << where(definitions[0]) << ": " << name << " retypes " << first->second << " (at "
              << where(found[first->second][0]) << ")\n";
    ++faults;
  }
  std::cout << found.size() << " names, " << faults << " defined twice\n";
  return faults == 0 ? 0 : 1;
}
