#pragma once
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log, Warning, Error, Exception };

const char* to_string(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The process log. Lines always reach the registered sinks (tests and the
// script runner capture them) and the output file. Warnings, errors and
// exceptions are printed on standard error in every build, plain lines and
// routine warnings (notices every run gives) only in a development build.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static Log& instance();

    void write(LogLevel level, std::string_view text);
    // A warning on a path every run takes: a warning in the log and the
    // output file, on standard error only in a development build.
    void write_routine(LogLevel level, std::string_view text);

    // While a start settles, what would reach standard error is kept back,
    // so that a start that cannot go on can say so first.
    void hold_stderr();
    // Prints what was kept back, in order, and prints on from then on.
    void release_stderr();
    // A start that failed: prints `first_line`, then each line kept back
    // once, leaving out those whose text is `said` (the failure itself);
    // from then on a line already printed is not printed again.
    void release_stderr_after_failure(std::string_view first_line, std::string_view said);

    // Whether a line of this level goes anywhere: a sink, standard error or
    // the log file.
    bool wanted(LogLevel level);

    // Returns a token for remove_sink.
    int add_sink(Sink sink);
    void remove_sink(int token);

    void set_dev(bool dev) { dev_ = dev; }
    bool dev() const { return dev_; }
    // Appends every line to `path` from now on; false, with the reason in
    // `error`, when it cannot be opened for appending.
    bool set_output_file(const std::string& path, std::string* error = nullptr);

private:
    Log() = default;
    void write_line(LogLevel level, std::string_view text, bool to_stderr);
    void print_locked(const std::string& line);
    std::mutex mutex_;
    std::vector<std::pair<int, Sink>> sinks_;
    int next_token_ = 1;
    bool dev_ = false;
    std::ofstream output_;
    bool holding_ = false;
    std::vector<std::string> held_;
    bool once_ = false;  // after a failed start: each line once
    std::vector<std::string> printed_;
};

void log(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);
void log_exception(std::string_view text);
void log_routine_warning(std::string_view text);

// A plain line whose text is built (`make_text()`) only when it goes
// somewhere: for lines whose text is costly to make.
template <class MakeText>
void log_lazy(MakeText&& make_text) {
    if (Log::instance().wanted(LogLevel::Log)) log(make_text());
}

// Keeps every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    bool contains(LogLevel level, std::string_view fragment) const;
    size_t count(std::string_view fragment) const;
    size_t count_at_least(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int token_;
};

}  // namespace engine
