/*
 * Turns PNG and JPEG bytes into RGBA textures and back. Decoding reads the header first, picks the
 * SDL_image loader from it and copies the converted pixels into rows without padding. Encoding
 * lays an SDL surface over the texture's pixels and lets SDL_image write through a custom stream
 * into a byte vector, which the save functions pass on to an atomic file replace. Failures to
 * decode or encode are logged and come out as nullopt or an empty vector.
 */
#include "engine/render/image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/render/image_header.h"

namespace engine {

namespace {

// An SDL stream that appends to a byte vector: SDL_image writes through a
// stream, and a memory stream of SDL's has a fixed size.
struct Sink {
    std::vector<uint8_t>* out;
    // Where the next write goes; a seek can move it back over written bytes or past the end.
    Sint64 position = 0;
};

// The stream holds only a pointer to the Sink, so the Sink and its vector must outlive it; encode
// keeps both on its stack until the stream is closed.
Sink& sink_of(SDL_RWops* rw) { return *static_cast<Sink*>(rw->hidden.unknown.data1); }

SDL_RWops* open_sink(Sink& sink) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(sink_of(self).out->size()); };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        Sink& s = sink_of(self);
        // The third case counts from the bytes written so far: with 100 bytes stored, an offset of
        // -4 gives position 96.
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s.position : static_cast<Sint64>(s.out->size());
        // SDL_SetError returns -1, which is how a seek reports failure.
        if (base + offset < 0) return SDL_SetError("seek before the start");
        s.position = base + offset;
        return s.position;
    };
    // Write-only: a read reports zero objects.
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        Sink& s = sink_of(self);
        size_t n = size * count;
        size_t end = static_cast<size_t>(s.position) + n;
        // Grows only when the write passes the end, so a write after a seek back overwrites in
        // place: 4 bytes at position 8 of a 100-byte vector leave its size at 100. A gap left by a
        // seek past the end is filled with zeros.
        if (s.out->size() < end) s.out->resize(end);
        std::memcpy(s.out->data() + s.position, data, n);
        s.position = static_cast<Sint64>(end);
        // The stream interface counts objects here, not bytes.
        return count;
    };
    // Frees the stream object alone; the bytes stay with the caller.
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// A surface over the texture's pixels (no copy); freed by the caller.
SDL_Surface* surface_of(const Texture& texture) {
    // The const_cast only satisfies the signature, as the surface is a source to read from. The
    // texture must outlive the surface, and its rows must be packed at width * 4 bytes.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture.rgba.data()), texture.width,
                                              texture.height, 32, texture.width * 4, SDL_PIXELFORMAT_RGBA32);
}

// `save` gets the surface and the stream and returns 0 on success, as SDL_image's save calls do.
template <class Save>
std::vector<uint8_t> encode(const Texture& texture, const char* format, Save save) {
    std::vector<uint8_t> bytes;
    if (texture.empty()) {
        log_error(std::string("cannot encode an empty texture as ") + format);
        return bytes;
    }
    SDL_Surface* surface = surface_of(texture);
    Sink sink{&bytes};
    SDL_RWops* rw = surface ? open_sink(sink) : nullptr;
    bool ok = rw && save(surface, rw) == 0;
    // The save calls are told not to close the stream, so this is the one close, on success and on
    // failure.
    if (rw) SDL_RWclose(rw);
    if (surface) SDL_FreeSurface(surface);
    if (!ok) {
        log_error(std::string("cannot encode ") + format + ": " + SDL_GetError());
        // Part of a picture may have been written; dropping it makes an empty result mean failure.
        bytes.clear();
    }
    return bytes;
}

// Pictures are replaced whole but not flushed: nothing is lost with one
// that a power loss takes, and a screenshot does not wait for the disk.
bool write(const std::vector<uint8_t>& bytes, const std::filesystem::path& file) {
    // No bytes means the encoder failed and has logged it; a file already there is left as it was.
    if (bytes.empty()) return false;
    return files::replace_atomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                     files::Flush::None);
}

}  // namespace

std::optional<Texture> decode_image(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        log_error("cannot decode an image: no bytes");
        return std::nullopt;
    }
    std::string why;
    auto header = read_image_header(bytes, &why);
    if (!header) {
        log_error("cannot decode an image: " + why);
        return std::nullopt;
    }
    // By the type the header shows: never a guess among SDL_image's formats.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = nullptr;
    if (rw) {
        loaded = header->format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
        // These loaders leave the stream open, whether or not they succeed.
        SDL_RWclose(rw);
    }
    if (!loaded) {
        log_error(std::string("cannot decode an image: ") + IMG_GetError());
        return std::nullopt;
    }
    // Callers may have judged the picture by the size peek_image_size gave them, so one that
    // decodes to another size is refused.
    if (loaded->w != header->width || loaded->h != header->height) {
        SDL_FreeSurface(loaded);
        log_error("cannot decode an image: its pixels disagree with its header");
        return std::nullopt;
    }
    // Palette, grey and RGB pictures all become four bytes a pixel, in the order R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log_error(std::string("cannot convert a decoded image: ") + SDL_GetError());
        return std::nullopt;
    }
    Texture texture;
    texture.width = rgba->w;
    texture.height = rgba->h;
    // The cast comes first so that the product is computed in size_t and not in int.
    texture.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Row by row, because a surface's pitch may be larger than width * 4 while the texture has no
    // padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(texture.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return texture;
}

std::vector<uint8_t> encode_png(const Texture& texture) {
    return encode(texture, "PNG", [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

std::vector<uint8_t> encode_jpg(const Texture& texture, int quality) {
    // Out-of-range values are clamped: 0 becomes 1 and 250 becomes 100.
    quality = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    return encode(texture, "JPEG", [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, quality); });
}

bool save_png(const Texture& texture, const std::filesystem::path& file) { return write(encode_png(texture), file); }

bool save_jpg(const Texture& texture, const std::filesystem::path& file, int quality) {
    return write(encode_jpg(texture, quality), file);
}

}  // namespace engine

namespace engine {

// The reason for a refusal is dropped and nothing is logged, unlike in decode_image.
std::optional<ImageSize> peek_image_size(const std::vector<uint8_t>& bytes) {
    auto header = read_image_header(bytes);
    if (!header) return std::nullopt;
    return ImageSize{header->width, header->height};
}

}  // namespace engine
