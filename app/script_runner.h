#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Node;
class LogCapture;
}  // namespace engine

namespace app {

// One parsed script line.
struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

// The result of a parse or a run: ok, or a message naming the line (a parse
// names every bad line, one a line of the message).
struct ScriptOutcome {
    bool ok = true;
    std::string message;
};

// Splits a line into words at blanks; a word holding blanks is written in
// double quotes. '#' outside quotes starts a comment.
std::optional<std::vector<std::string>> split_words(const std::string& line, std::string& error);

// Parses a whole script; every command, its argument count and its numbers
// are checked before anything runs, and every bad line is reported with what
// it expected ("frames N: N is a whole number of frames, not \"x\"").
ScriptOutcome parse_script(const std::string& text, std::vector<ScriptCommand>& out);

// Runs a parsed script on the engine's virtual time, frame by frame.
class ScriptRunner {
public:
    ScriptRunner(engine::Engine& engine, const engine::LogCapture& log, double dt);
    ScriptOutcome run(const std::vector<ScriptCommand>& commands);
    // Where `screenshot` with a relative file name writes (else the current folder).
    void set_output_dir(std::filesystem::path dir) { output_dir_ = std::move(dir); }

    // "/"-separated path from a root of the loaded scenes, first child of a
    // name at each step; "//rest" is the first active object anywhere whose
    // path ends with "rest".
    engine::Node* resolve(const std::string& path) const;

private:
    ScriptOutcome execute(const ScriptCommand& c);
    ScriptOutcome fail(const ScriptCommand& c, const std::string& expected, const std::string& found) const;
    void frames(int n);

    engine::Engine& engine_;
    const engine::LogCapture& log_;
    double dt_;
    std::filesystem::path output_dir_;
};

}  // namespace app
