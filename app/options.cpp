/*
 * Turns the command line into Options, or into a message on stderr and no value. The arguments are
 * read left to right; anything wrong is thrown as std::invalid_argument inside the loop and caught
 * there, so one place prints the message with the usage text. That same usage text opens the help.
 */
#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace app {

const char* usage() {
    return "usage: escape-room [--headless] [--data-dir DIR] [--app-dir DIR] [--script FILE]\n"
           "                   [--output-dir DIR] [--dt SECONDS] [--dev] [--log FILE] [--scene NAME]\n"
           "                   [--trace]\n";
}

const char* help() {
    // A static string, built on the first call, so the pointer returned stays valid after the
    // function ends.
    static const std::string text = std::string(usage()) +
        "\n"
        "  --headless         no window: frames stepped on virtual time, never sleeping\n"
        "  --data-dir DIR     the data folder (default $XDG_DATA_HOME/escape-room, else ~/.local/share/escape-room)\n"
        "  --app-dir DIR      the application folder: scenes, archives, packaged files (default build/appdata)\n"
        "  --script FILE      runs the script FILE headless; exit status 0 when every expectation held\n"
        "  --output-dir DIR   where a script's screenshots with a relative name go (default the data folder)\n"
        "  --dt SECONDS       the headless frame's time step, in (0, 1] (default 1/60)\n"
        "  --dev              development build: every log line on standard error, not only problems\n"
        "  --log FILE         appends every log line to FILE as well\n"
        "  --scene NAME       starts with the scene NAME once the boot has prepared the room's data\n"
        "  --trace            one line a tap: the point, the object hit and the handler that ran\n"
        "  --help, -h         this text\n";
    return text.c_str();
}

namespace {

// A plain decimal number and nothing else ("0.02", "1e-2"; not "abc", "1x").
bool parse_seconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    // from_chars also reads nan and inf as numbers; the caller's range test turns those away.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<Options> parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on, so the loop does not take the value for an option. The next argument is used
        // whatever it looks like: --script --dev names a script called --dev.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        try {
            // An option given twice keeps its last value.
            if (arg == "--headless") o.headless = true;
            else if (arg == "--dev") o.dev = true;
            else if (arg == "--trace") o.trace = true;
            else if (arg == "--data-dir") o.data_dir = value();
            else if (arg == "--app-dir") o.app_dir = value();
            else if (arg == "--script") o.script = value();
            else if (arg == "--output-dir") o.output_dir = value();
            else if (arg == "--log") o.log_file = value();
            else if (arg == "--scene") o.scene = value();
            else if (arg == "--dt") {
                std::string v = value();
                // Written as "not above 0" so that nan, which compares false with everything, is
                // refused along with 0 and negative numbers.
                if (!parse_seconds(v, o.dt) || !(o.dt > 0) || o.dt > 1)
                    throw std::invalid_argument("--dt takes seconds in (0, 1], not \"" + v + "\"");
            } else if (arg == "--help" || arg == "-h") o.help = true;
            else throw std::invalid_argument("unknown option " + arg);
        } catch (const std::invalid_argument& e) {
            // The first wrong argument ends the parse, even with --help further on.
            std::fprintf(stderr, "escape-room: %s\n%s", e.what(), usage());
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
