#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "main/PlayerOptions.h"

namespace Cobbleton::Player {

// What the command line asks for: options to run with, or an exit code (0 after --help or
// --version, 2 after a bad argument, whose message went to `err`).
struct CommandLine {
    std::optional<PlayerOptions> options;
    int exitCode = 0;
};

// Numbers are decimal (no octal or hex prefixes), finite and within their range; a script must be a
// file ("none" for no script) and the content folder a folder.
CommandLine ParseCommandLine(int argc, const char* const* argv, PlayerOptions defaults, std::string defaultScript,
                             const std::string& version, std::ostream& out, std::ostream& err);

}  // namespace Cobbleton::Player
