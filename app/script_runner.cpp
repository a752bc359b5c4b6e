/*
 * Reads a script into checked commands and plays them against the engine. parse_script splits each
 * line into words and tests them against the table in verbs(), and execute relies on that when it
 * indexes its arguments. run takes the commands in order and ends at the first failure, a quit or
 * a fatal message. Frames advance only inside commands, so an expectation sees the game as the
 * command before it left it. A new command needs both an entry in the table and a branch in
 * execute.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "app/runner_hooks.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"

namespace app {

namespace {

// stod stops at the first character it cannot use, so the length test refuses 12px. Empty or
// overflowing text throws and gives false, and isfinite refuses inf and nan, which stod accepts.
bool parse_number(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

bool parse_count(const std::string& text, int& out) {
    double d;
    // Refuses -1 and 2.5; the upper limit keeps the conversion to int in range.
    if (!parse_number(text, d) || d < 0 || d != std::floor(d) || d > 10'000'000) return false;
    out = static_cast<int>(d);
    return true;
}

// The default test, which accepts everything, an empty argument included.
bool any_word(const std::string&) { return true; }
bool whole_number(const std::string& text) {
    int n;
    return parse_count(text, n);
}
bool number(const std::string& text) {
    double d;
    return parse_number(text, d);
}
bool seconds(const std::string& text) {
    double d;
    return parse_number(text, d) && d >= 0 && d <= 1e6;
}

// One argument of a command: its name in the command's usage, what makes it
// valid and, for an argument that can be wrong, how to say what it must be.
struct Param {
    const char* name;
    // An argument that keeps this default can never be reported as wrong, so its meaning may stay
    // empty and a name alone describes it.
    bool (*valid)(const std::string&) = any_word;
    const char* meaning = "";
};

const Param path{"PATH"}, text_param{"TEXT"}, key{"KEY"}, name{"NAME"};

// The parameters stand in the order in which execute reads them as a[0] and a[1]. A verb listed
// here without a branch there would succeed and do nothing. Being a sorted map, it also gives the
// error message its commands in alphabetical order.
const std::map<std::string, std::vector<Param>>& verbs() {
    static const std::map<std::string, std::vector<Param>> table = {
        {"frames", {{"N", whole_number, "a whole number of frames"}}},
        {"wait", {{"SECONDS", seconds, "a number of seconds from 0 to 1000000"}}},
        {"tap", {path}},
        {"type", {path, text_param}},
        {"tap-at", {{"X", number, "a number (canvas x)"}, {"Y", number, "a number (canvas y)"}}},
        {"background", {{"SECONDS", seconds, "a number of seconds from 0 to 1000000"}}},
        {"quit", {}},
        {"load-scene", {name}},
        {"expect-scene", {name}},
        {"expect-active", {path}},
        {"expect-inactive", {path}},
        {"expect-visible", {path}},
        {"expect-hidden", {path}},
        {"expect-exists", {path}},
        {"expect-missing", {path}},
        {"expect-text", {path, text_param}},
        {"expect-log", {text_param}},
        {"expect-state", {key, {"STATE"}}},
        {"expect-step", {{"ID", whole_number, "a whole number (the step's id)"},
                         {"ISCLEAR", whole_number, "a whole number (9 open, 1 done)"}}},
        {"expect-pref", {key, {"VALUE"}}},
        {"set-state", {key, {"STATE"}}},
        {"screenshot", {{"FILE"}}},
    };
    return table;
}

// For the verb type this gives: type PATH TEXT.
std::string usage_of(const std::string& verb, const std::vector<Param>& params) {
    std::string out = verb;
    for (const Param& p : params) out += std::string(" ") + p.name;
    return out;
}

std::string command_names() {
    std::string out;
    for (const auto& [verb, params] : verbs()) out += (out.empty() ? "" : ", ") + verb;
    return out;
}

std::string line_prefix(int line) { return "line " + std::to_string(line) + ": "; }

}  // namespace

// Quotes may open in the middle of a word and are dropped: a"b c"d is the one word ab cd. Inside
// them blanks and # are plain text, and there is no escape for a quote character itself.
std::optional<std::vector<std::string>> split_words(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char ch = line[i];
        if (quoted) {
            if (ch == '"') quoted = false;
            else word += ch;
            continue;
        }
        // Starts a comment even in the middle of a word: tap A#1 leaves tap and A, so a path with
        // a # has to be quoted.
        if (ch == '#') break;
        if (ch == '"') {
            quoted = true;
            // Set at the quote itself, so that "" counts as an empty word; expect-text needs that
            // to ask for an empty text.
            in_word = true;
        } else if (ch == ' ' || ch == '\t' || ch == '\r') {
            // The carriage return counts as a blank, so scripts with Windows line ends read the
            // same.
            if (in_word) words.push_back(std::move(word));
            // A moved-from string has no specified content; clearing it makes it a known empty one
            // for the next word.
            word.clear();
            in_word = false;
        } else {
            word += ch;
            in_word = true;
        }
    }
    // Lines are split before they get here, so a quoted text cannot run on to the next line.
    if (quoted) {
        error = "unterminated quote";
        return std::nullopt;
    }
    // The last word has no blank after it to push it.
    if (in_word) words.push_back(std::move(word));
    return words;
}

namespace {

// What is wrong with one parsed line, or nothing.
std::optional<std::string> check_command(const ScriptCommand& c) {
    auto it = verbs().find(c.verb);
    if (it == verbs().end()) return "unknown command \"" + c.verb + "\" (the commands are " + command_names() + ")";
    const std::vector<Param>& params = it->second;
    const std::string usage = usage_of(c.verb, params);
    // The count comes before the values, because the loop below indexes the arguments by
    // parameter.
    if (c.args.size() != params.size())
        return usage + ": expected " + std::to_string(params.size()) +
               (params.size() == 1 ? " argument" : " arguments") + ", got " + std::to_string(c.args.size()) +
               " (an argument with blanks is written in double quotes)";
    // Gathers each bad argument, not just the first: tap-at left top names both X and Y in one
    // message.
    std::string problems;
    for (size_t i = 0; i < params.size(); ++i)
        if (!params[i].valid(c.args[i]))
            problems += std::string(problems.empty() ? "" : "; ") + params[i].name + " is " + params[i].meaning +
                        ", not \"" + c.args[i] + "\"";
    if (problems.empty()) return std::nullopt;
    return usage + ": " + problems;
}

}  // namespace

ScriptOutcome parse_script(const std::string& text, std::vector<ScriptCommand>& out) {
    std::istringstream in(text);
    std::string line, errors;
    // Counts blank and comment lines too, so the number in a message is the line in the script
    // file.
    int number = 0;
    auto report = [&](const std::string& what) {
        errors.append(errors.empty() ? "" : "\n").append(line_prefix(number)).append(what);
    };
    while (std::getline(in, line)) {
        ++number;
        std::string error;
        auto words = split_words(line, error);
        if (!words) {
            report(error);
            // Reading goes on after a bad line, so one run reports the faults of the whole script.
            continue;
        }
        if (words->empty()) continue;
        // For the line type //Name Ann this gives the verb type and the arguments //Name and Ann.
        ScriptCommand c{number, (*words)[0], {words->begin() + 1, words->end()}};
        if (auto problem = check_command(c)) report(*problem);
        else out.push_back(std::move(c));
    }
    if (!errors.empty()) {
        // One bad line empties the list, so a faulty script never runs in part.
        out.clear();
        return {false, errors};
    }
    return {};
}

ScriptRunner::ScriptRunner(engine::Engine& engine, const engine::LogCapture& log, double dt)
    : engine_(engine), log_(log), dt_(dt) {}

// Ends early when the game quits or reports a fatal message; run then decides what that means for
// the script.
void ScriptRunner::frames(int n) {
    for (int i = 0; i < n && !engine_.quit_requested() && engine_.fatal_message().empty(); ++i) engine_.step(dt_);
}

// Takes //A/B for the end of a path anywhere in the tree, and A/B or /A/B for a path from a root.
// Nodes waiting to be destroyed are passed over, so the result is null for them as for a path that
// does not exist.
engine::Node* ScriptRunner::resolve(const std::string& path) const {
    auto& tree = engine_.tree();
    if (path.rfind("//", 0) == 0) {
        // Appended rather than "/" + ...: GCC 12 at -O3 misreads the
        // latter as an overlapping copy (-Wrestrict).
        std::string suffix(1, '/');
        // Drops both slashes and keeps the single one in front. For //A/B the suffix is /A/B,
        // which matches Root/A/B; the slash keeps //Button from matching BigButton.
        suffix.append(path, 2);
        engine::Node* found = nullptr;
        tree.walk([&](engine::Node& n) {
            // The walk goes on after a match, so later nodes are ignored and the first match in
            // walk order wins.
            if (found || n.destroy_pending()) return;
            // The slash in front lets a root match as well: //Root is compared with /Root.
            std::string p(1, '/');
            p += n.path();
            if (p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
                found = &n;
        }, true);
        return found;
    }
    // An empty path is fine here: index 0 of an empty string reads the terminating null character.
    std::string rest = path[0] == '/' ? path.substr(1) : path;
    size_t slash = rest.find('/');
    std::string head = rest.substr(0, slash);
    for (engine::Node* root : tree.roots()) {
        if (root->name() != head || root->destroy_pending()) continue;
        if (slash == std::string::npos) return root;
        engine::Node* at = root->find(rest.substr(slash + 1));
        if (at && !at->destroy_pending()) return at;
        // The first living root with this name settles the answer; a second root of the same name
        // is not searched.
        return nullptr;
    }
    return nullptr;
}

ScriptOutcome ScriptRunner::fail(const ScriptCommand& c, const std::string& expected, const std::string& found) const {
    return {false, line_prefix(c.line) + c.verb + ": expected " + expected + ", found " + found};
}

ScriptOutcome ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        // Commands after a quit are skipped and the run still counts as ok, so expectations belong
        // before it.
        if (engine_.quit_requested()) break;
        ScriptOutcome outcome = execute(c);
        if (!outcome.ok) return outcome;
        // A game that cannot go on ends the script, whatever comes next.
        if (!engine_.fatal_message().empty()) {
            std::string said = engine_.fatal_message();
            // Keeps the report on one line, as the message may have several.
            std::replace(said.begin(), said.end(), '\n', ' ');
            return {false, line_prefix(c.line) + "the game stopped: " + said};
        }
    }
    return {};
}

ScriptOutcome ScriptRunner::execute(const ScriptCommand& c) {
    const auto& a = c.args;
    auto quote = [](const std::string& s) { return "\"" + s + "\""; };
    if (c.verb == "frames") {
        frames(std::stoi(a[0]));
    } else if (c.verb == "wait") {
        // Summed time steps can fall a hair short of the target, and the small allowance saves an
        // extra frame: wait 0.05 at 1/60 a frame steps 3 times, not 4. Unscaled time makes the
        // wait independent of the game's time scale.
        double until = engine_.time().unscaled_time() + std::stod(a[0]) - 1e-9;
        while (engine_.time().unscaled_time() < until && !engine_.quit_requested() && engine_.fatal_message().empty())
            engine_.step(dt_);
    } else if (c.verb == "tap" || c.verb == "tap-at") {
        std::string error;
        bool ok;
        if (c.verb == "tap") {
            engine::Node* node = resolve(a[0]);
            if (!node) return fail(c, "an object at " + quote(a[0]), "none");
            ok = tap_node(engine_, *node, error);
        } else {
            ok = tap_at(engine_, std::stof(a[0]), std::stof(a[1]), error);
        }
        if (!ok) return {false, line_prefix(c.line) + c.verb + ": " + error};
        // The tap is routed at the start of a frame, so one is stepped to let the next command see
        // its effect.
        frames(1);
    } else if (c.verb == "type") {
        engine::Node* node = resolve(a[0]);
        if (!node) return fail(c, "an object at " + quote(a[0]), "none");
        std::string error;
        if (!type_into(engine_, *node, a[1], error)) return {false, line_prefix(c.line) + "type: " + error};
        // Gives the game a frame to react to the changed text before the next command looks.
        frames(1);
    } else if (c.verb == "background") {
        engine_.background(std::stod(a[0]));
    } else if (c.verb == "quit") {
        engine_.quit();
    } else if (c.verb == "load-scene") {
        if (!engine_.scenes().load_scene(a[0])) return fail(c, "a scene of the build named " + quote(a[0]), "none");
        frames(1);
    } else if (c.verb == "expect-scene") {
        const std::string& name = engine_.scenes().active_scene_name();
        if (name != a[0]) return fail(c, "scene " + quote(a[0]), quote(name));
    } else if (c.verb == "expect-active" || c.verb == "expect-inactive") {
        engine::Node* node = resolve(a[0]);
        // A missing object fails expect-inactive as well; use expect-missing for one that should
        // be gone.
        if (!node) return fail(c, quote(a[0]), "no such object");
        bool want = c.verb == "expect-active";
        if (node->active_in_hierarchy() != want)
            return fail(c, quote(a[0]) + (want ? " active" : " inactive"), want ? "inactive" : "active");
    } else if (c.verb == "expect-visible" || c.verb == "expect-hidden") {
        engine::Node* node = resolve(a[0]);
        if (!node) return fail(c, quote(a[0]), "no such object");
        // Includes cover by other art, so an object that is drawn but has its centre painted over
        // counts as hidden.
        auto why = unseen_reason(*node);
        if (c.verb == "expect-visible" && why) return fail(c, quote(a[0]) + " visible", "hidden: " + *why);
        if (c.verb == "expect-hidden" && !why) return fail(c, quote(a[0]) + " hidden", "visible");
    } else if (c.verb == "expect-exists") {
        if (!resolve(a[0])) return fail(c, quote(a[0]) + " to exist", "no such object");
    } else if (c.verb == "expect-missing") {
        // resolve passes over nodes waiting to be destroyed, so an object counts as missing from
        // the moment its destruction is requested.
        if (resolve(a[0])) return fail(c, "no object at " + quote(a[0]), "one");
    } else if (c.verb == "expect-text") {
        engine::Node* node = resolve(a[0]);
        if (!node) return fail(c, quote(a[0]), "no such object");
        auto text = node_text(*node);
        if (!text) return fail(c, "a text on " + quote(a[0]), "none");
        if (*text != a[1]) return fail(c, "text " + quote(a[1]), quote(*text));
    } else if (c.verb == "expect-log") {
        // Nothing in the runner clears the capture between commands, so a line logged well before
        // the last command can satisfy this.
        if (!log_.contains(a[0])) return fail(c, "a log line containing " + quote(a[0]), "none");
    } else if (c.verb == "expect-state") {
        std::string error;
        auto state = object_state(engine_, a[0], error);
        if (!state) return fail(c, "state " + quote(a[1]) + " of " + quote(a[0]), error);
        if (*state != a[1]) return fail(c, "state " + quote(a[1]) + " of " + quote(a[0]), quote(*state));
    } else if (c.verb == "expect-step") {
        std::string error;
        const std::string what = "step " + a[0] + " isclear " + a[1];
        auto isclear = step_state(engine_, std::stoi(a[0]), error);
        if (!isclear) return fail(c, what, error);
        // Compared as text, so the number is written plainly: 1 and not 01.
        if (std::to_string(*isclear) != a[1]) return fail(c, what, std::to_string(*isclear));
    } else if (c.verb == "expect-pref") {
        auto& prefs = engine_.prefs();
        if (!prefs.has_key(a[0])) return fail(c, "preference " + quote(a[0]) + " = " + quote(a[1]), "no such key");
        // The stored type is not known here, so string, int and float are tried in turn, each with
        // a default that marks "not this type".
        std::string value = prefs.get_string(a[0], "\x01");
        if (value == "\x01") {
            int i = prefs.get_int(a[0], INT32_MIN);
            if (i != INT32_MIN) value = std::to_string(i);
            else {
                std::ostringstream out;
                // Printed with the stream's default six significant digits, so a stored 0.1
                // compares equal to 0.1 in the script.
                out << prefs.get_float(a[0], 0);
                value = out.str();
            }
        }
        if (value != a[1]) return fail(c, "preference " + quote(a[0]) + " = " + quote(a[1]), quote(value));
    } else if (c.verb == "set-state") {
        std::string error;
        // No frame is stepped here, unlike after a tap; a script that needs the game to run on
        // adds frames or wait.
        if (!set_object_state(engine_, a[0], a[1], error)) return {false, line_prefix(c.line) + "set-state: " + error};
    } else if (c.verb == "screenshot") {
        std::string error;
        std::filesystem::path file = a[0];
        if (file.is_relative() && !output_dir_.empty()) {
            file = output_dir_ / file;
            std::error_code ec;
            // The error is dropped on purpose of order: if the folder is still missing, the
            // screenshot below fails and reports it.
            std::filesystem::create_directories(file.parent_path(), ec);
        }
        if (!take_screenshot(engine_, file.string(), error)) return {false, line_prefix(c.line) + "screenshot: " + error};
    }
    // Reached by each command that did not return a failure above.
    return {};
}

}  // namespace app
