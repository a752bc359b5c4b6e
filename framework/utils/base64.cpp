/*
 * Converts bytes to Base64 text and back with OpenSSL's block functions, adding the checks and
 * length corrections that those leave to the caller.
 */
#include "framework/utils/base64.h"

#include <openssl/evp.h>

namespace com::tavrin::kelvos {

std::string Base64Encode(std::string_view bytes) {
    // Four characters for every three bytes begun: 1 byte gives 4, 4 bytes give 8.
    // EVP_EncodeBlock's closing NUL lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
    if (clean.size() % 4 != 0) return std::nullopt;
    // At most two '=' count as padding; a third stays in the part checked below and is refused.
    size_t padding = 0;
    while (padding < clean.size() && padding < 2 && clean[clean.size() - 1 - padding] == '=') ++padding;
    // Only the alphabet before the padding: the decoder underneath would
    // take trailing '-' (and other end-of-data marks) as the end of the text.
    auto alphabet = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    };
    for (size_t i = 0; i < clean.size() - padding; ++i)
        if (!alphabet(clean[i])) return std::nullopt;
    std::string out(clean.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: "TQ==" returns 3, less 2 leaves the one byte
    // "M".
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

}  // namespace com::tavrin::kelvos
