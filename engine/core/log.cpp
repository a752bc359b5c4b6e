#include "engine/core/log.h"

#include <cstdio>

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

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(mutex_);
        for (auto& [token, sink] : sinks_) sinks.push_back(sink);
        // Warnings and errors reach the user in every build; the rest only
        // in a development build.
        if (dev_ || level != LogLevel::Log) {
            std::fprintf(stderr, "[%s] %s\n", to_string(level), line.text.c_str());
        }
        if (output_.is_open()) output_ << '[' << to_string(level) << "] " << line.text << std::endl;
    }
    for (auto& sink : sinks) sink(line);
}

bool Log::wanted(LogLevel level) {
    std::lock_guard lock(mutex_);
    return dev_ || level != LogLevel::Log || !sinks_.empty() || output_.is_open();
}

int Log::add_sink(Sink sink) {
    std::lock_guard lock(mutex_);
    int token = next_token_++;
    sinks_.emplace_back(token, std::move(sink));
    return token;
}

void Log::remove_sink(int token) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [token](auto& entry) { return entry.first == token; });
}

void Log::set_output_file(const std::string& path) {
    std::lock_guard lock(mutex_);
    output_.close();
    output_.clear();
    if (!path.empty()) output_.open(path, std::ios::app);
}

void log(std::string_view text) { Log::instance().write(LogLevel::Log, text); }
void log_warning(std::string_view text) { Log::instance().write(LogLevel::Warning, text); }
void log_error(std::string_view text) { Log::instance().write(LogLevel::Error, text); }
void log_exception(std::string_view text) { Log::instance().write(LogLevel::Exception, text); }

LogCapture::LogCapture() {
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
    for (auto& line : lines_)
        if (static_cast<int>(line.level) >= static_cast<int>(level)) ++n;
    return n;
}

}  // namespace engine
