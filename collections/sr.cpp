/*
 * Fills numbered placeholders in a message in one pass from left to right, copying other text
 * through unchanged.
 */
#include "collections/sr.h"

namespace com::tavrin::kelvos {

std::string SR::Format(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                std::string digits = format.substr(i + 1, close - i - 1);
                if (digits.find_first_not_of("0123456789") == std::string::npos) {
                    size_t n = std::stoul(digits);
                    // An index without an argument leaves its placeholder as written.
                    if (n < args.size()) {
                        out += args[n];
                        // Inserted text is not scanned again, so an argument containing "{0}"
                        // stays literal.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace com::tavrin::kelvos
