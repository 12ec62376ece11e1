// plimora-cli: the workbench and the draw database from a shell (see cli.md for the contract).

#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/database/result_download.h"

int main(int argc, char** argv) {
  plimora::InitNetworking();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return plimora::cli::RunCli(args);
}
