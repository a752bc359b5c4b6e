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
// script runner capture them). Warnings, errors and exceptions are printed
// on standard error in every build, plain lines only in a development build.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static Log& instance();

    void write(LogLevel level, std::string_view text);
    // Whether a line of this level goes anywhere: a sink, standard error or
    // the log file.
    bool wanted(LogLevel level);

    // Returns a token for remove_sink.
    int add_sink(Sink sink);
    void remove_sink(int token);

    void set_dev(bool dev) { dev_ = dev; }
    bool dev() const { return dev_; }
    void set_output_file(const std::string& path);

private:
    Log() = default;
    std::mutex mutex_;
    std::vector<std::pair<int, Sink>> sinks_;
    int next_token_ = 1;
    bool dev_ = false;
    std::ofstream output_;
};

void log(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);
void log_exception(std::string_view text);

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
