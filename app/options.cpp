/*
 * Turns the command line into an Options value or, at the first wrong argument, a message and the
 * usage text on stderr. Errors travel as std::invalid_argument inside the loop and never leave
 * parse_options, which returns nothing instead; main then exits with code 2.
 */
#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace app {

const char* usage() {
    return "usage: escape-room [--headless] [--data-dir DIR] [--app-dir DIR] [--script FILE]\n"
           "                   [--dt SECONDS] [--dev] [--log FILE] [--scene NAME] [--trace]\n";
}

namespace {

// A plain decimal number and nothing else ("0.02", "1e-2"; not "abc", "1x").
bool parse_seconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<Options> parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps i past the value, so the loop does not read it as an option; the next argument is
        // taken as it stands, even one that starts with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--headless") o.headless = true;
            else if (arg == "--dev") o.dev = true;
            else if (arg == "--trace") o.trace = true;
            else if (arg == "--data-dir") o.data_dir = value();
            else if (arg == "--app-dir") o.app_dir = value();
            else if (arg == "--script") o.script = value();
            else if (arg == "--log") o.log_file = value();
            else if (arg == "--scene") o.scene = value();
            else if (arg == "--dt") {
                std::string v = value();
                // nan passes std::from_chars, and !(dt > 0) refuses it where dt <= 0 would not;
                // inf fails the upper bound.
                if (!parse_seconds(v, o.dt) || !(o.dt > 0) || o.dt > 1)
                    throw std::invalid_argument("--dt takes seconds in (0, 1], not \"" + v + "\"");
            } else if (arg == "--help" || arg == "-h") o.help = true;
            else throw std::invalid_argument("unknown option " + arg);
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "escape-room: %s\n%s", e.what(), usage());
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
