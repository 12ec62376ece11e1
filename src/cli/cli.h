#pragma once

#include <span>
#include <string>

namespace plimora::cli {

/// Runs one command line (without the program name) and returns the exit status.
int RunCli(std::span<const std::string> args);

}  // namespace plimora::cli
