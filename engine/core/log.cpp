/*
 * Formats each line once and hands it to standard error, the output file and the sinks, with one
 * mutex guarding the shared state. Standard error has two modes besides plain printing: holding
 * lines back until a release, and, after a failed start, printing each distinct line once.
 * LogCapture is built on the sinks, registering itself on construction and collecting lines until
 * it is destroyed.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

const char* to_string(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "log";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "log";
}

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(LogLevel level, std::string_view text) { write_line(level, text, level != LogLevel::Log); }

void Log::write_routine(LogLevel level, std::string_view text) { write_line(level, text, false); }

void Log::write_line(LogLevel level, std::string_view text, bool to_stderr) {
    LogLine line{level, std::string(text)};
    // Sinks are copied under the lock and called after it is dropped, because the mutex is not
    // recursive: a sink that logs or removes itself would otherwise deadlock.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(mutex_);
        for (auto& [token, sink] : sinks_) sinks.push_back(sink);
        std::string printed = std::string("[") + to_string(level) + "] " + line.text;
        // Problems reach the user in every build; the rest only in a
        // development build.
        if (dev_ || to_stderr) {
            if (holding_) held_.push_back(printed);
            else print_locked(printed);
        }
        // The file gets the line at once even while standard error is held back, and std::endl
        // flushes it so it survives a crash.
        if (output_.is_open()) output_ << printed << std::endl;
    }
    for (auto& sink : sinks) sink(line);
}

// The caller must hold the mutex. Repeats are matched on the whole printed line, level tag
// included.
void Log::print_locked(const std::string& line) {
    if (once_) {
        if (std::find(printed_.begin(), printed_.end(), line) != printed_.end()) return;
        printed_.push_back(line);
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::hold_stderr() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void Log::release_stderr() {
    std::lock_guard lock(mutex_);
    holding_ = false;
    for (const std::string& line : held_) print_locked(line);
    held_.clear();
}

void Log::release_stderr_after_failure(std::string_view first_line, std::string_view said) {
    std::lock_guard lock(mutex_);
    holding_ = false;
    once_ = true;
    print_locked(std::string(first_line));
    // Marks the failure as already printed, so logging it later as an error does not show it a
    // second time.
    printed_.push_back("[error] " + std::string(said));
    for (const std::string& line : held_) {
        // "[level] text": the failure's own line was said already.
        size_t text = line.find("] ");
        // Skips the two characters of "] ", so "[error] no display" is compared as "no display"
        // and matches whatever its level.
        if (text != std::string::npos && std::string_view(line).substr(text + 2) == said) continue;
        print_locked(line);
    }
    held_.clear();
}

// Lets log_lazy skip building text; it must stay in step with the destinations write_line uses.
bool Log::wanted(LogLevel level) {
    std::lock_guard lock(mutex_);
    return dev_ || level != LogLevel::Log || !sinks_.empty() || output_.is_open();
}

int Log::add_sink(Sink sink) {
    std::lock_guard lock(mutex_);
    // Tokens count up and are not reused, so removing an old one cannot hit a newer sink.
    int token = next_token_++;
    sinks_.emplace_back(token, std::move(sink));
    return token;
}

void Log::remove_sink(int token) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [token](auto& entry) { return entry.first == token; });
}

bool Log::set_output_file(const std::string& path, std::string* error) {
    std::lock_guard lock(mutex_);
    output_.close();
    // Closing a stream that was not open sets its fail bit, which is cleared here before any
    // reopening.
    output_.clear();
    if (path.empty()) return true;
    // Zeroed so that a stale error from an earlier call is not reported as the reason.
    errno = 0;
    output_.open(path, std::ios::app);
    if (output_.is_open()) return true;
    if (error) *error = errno ? std::strerror(errno) : "cannot be opened for appending";
    output_.clear();
    return false;
}

void log(std::string_view text) { Log::instance().write(LogLevel::Log, text); }
void log_warning(std::string_view text) { Log::instance().write(LogLevel::Warning, text); }
void log_error(std::string_view text) { Log::instance().write(LogLevel::Error, text); }
void log_exception(std::string_view text) { Log::instance().write(LogLevel::Exception, text); }
void log_routine_warning(std::string_view text) { Log::instance().write_routine(LogLevel::Warning, text); }

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor has to remove it.
    token_ = Log::instance().add_sink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::instance().remove_sink(token_); }

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

bool LogCapture::contains(LogLevel level, std::string_view fragment) const {
    for (auto& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t LogCapture::count(std::string_view fragment) const {
    size_t n = 0;
    for (auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

size_t LogCapture::count_at_least(LogLevel level) const {
    size_t n = 0;
    // Relies on LogLevel being declared in rising severity: asking for Warning also counts Error
    // and Exception.
    for (auto& line : lines_)
        if (static_cast<int>(line.level) >= static_cast<int>(level)) ++n;
    return n;
}

}  // namespace engine
