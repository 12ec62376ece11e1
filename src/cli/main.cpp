// plimora-cli: the workbench and the draw database from a shell. Every command and option is
// described in docs/cli.md; keep it in step with the commands' --help texts.

#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/common/file_io.h"
#include "core/database/result_download.h"

int main(int argc, char** argv) {
  plimora::InitNetworking();
  // Ctrl-C or a kill during a save leaves no temporary file behind.
  plimora::RemoveTemporaryFilesOnSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return plimora::cli::RunCli(args);
}
