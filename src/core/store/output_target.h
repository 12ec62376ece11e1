#pragma once
// Where a writer's output may land. An export, a report or a copy never replaces a file the
// program is using (the store, the draw database, the document being read) nor a file that
// already holds one of the program's own files of another kind: a SQLite database (the store or
// its copy), a draw database or a .plm document. Every writer, the command line's and the
// windows' save dialogs alike, asks here before writing.
//
// Typical use:
//   if (const auto refusal = OutputRefusal(path, OutputKind::Export, {storePath, dbPath}))
//     throw Refusal(*refusal);

#include <optional>
#include <string>
#include <vector>

namespace plimora {

/// What a writer is about to put at the path.
enum class OutputKind {
  Export,        // text, CSV, a workbook, a PDF: anything not one of the kinds below
  Document,      // a .plm document
  DrawDatabase,  // Numbers3DB.dat
  Store,         // a SQLite copy of the store
};

/// Why nothing may be written at `path`, or nullopt. `inUse` names the files the program is
/// using (empty names are skipped); a path that is one of them, by any name or link, is refused.
/// A file already at `path` whose content is one of ours of another kind than `writing` is
/// refused too. Standard output ("-") and what does not exist yet are always fine.
std::optional<std::string> OutputRefusal(const std::string& path, OutputKind writing,
                                         const std::vector<std::string>& inUse);

}  // namespace plimora
