#pragma once
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string data_dir;
    std::string app_dir;
    std::string script;
    std::string output_dir;
    double dt = 1.0 / 60;
    bool dev = false;
    std::string log_file;
    std::string scene;
    bool trace = false;
    bool help = false;
};

// Parses the command line; nothing and a message on stderr when it is wrong.
std::optional<Options> parse_options(int argc, char** argv);
const char* usage();
// The usage line and one line for each option (`--help`).
const char* help();

}  // namespace app
