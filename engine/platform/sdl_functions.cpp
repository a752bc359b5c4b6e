// The SDL2, SDL2_ttf, SDL2_image and SDL2_mixer functions the program calls,
// each opening its library on first use (see LazyLibrary).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdarg>
#include <cstdio>

#include "engine/platform/lazy_library.h"

using engine::sdl_image_library;
using engine::sdl_library;
using engine::sdl_mixer_library;
using engine::sdl_ttf_library;

// Each line defines a C function with the exact name and signature of the header's declaration, so
// ordinary calls in the program land here. The first call looks the address up and keeps it in a
// function-local static, whose initialization is thread-safe; later calls only go through that
// pointer. The number is the parameter count, from 0 to 8, the range the macros cover:
// SDL_ConvertSurfaceFormat with 3 takes and passes on a0, a1, a2, and a count that differs from
// the header's stops the build.
ER_LAZY_FUNCTION(sdl_library, SDL_AllocRW, 0)
ER_LAZY_FUNCTION(sdl_library, SDL_ConvertSurfaceFormat, 3)
ER_LAZY_FUNCTION(sdl_library, SDL_CreateRGBSurfaceWithFormat, 5)
ER_LAZY_FUNCTION(sdl_library, SDL_CreateRGBSurfaceWithFormatFrom, 6)
ER_LAZY_FUNCTION(sdl_library, SDL_CreateRenderer, 3)
ER_LAZY_FUNCTION(sdl_library, SDL_CreateSoftwareRenderer, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_CreateTexture, 5)
ER_LAZY_FUNCTION(sdl_library, SDL_CreateTextureFromSurface, 2)
ER_LAZY_FUNCTION(sdl_library, SDL_CreateWindow, 6)
ER_LAZY_FUNCTION(sdl_library, SDL_Delay, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_DestroyRenderer, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_DestroyTexture, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_DestroyWindow, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_FreeRW, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_FreeSurface, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_FreeWAV, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_GetClipboardText, 0)
ER_LAZY_FUNCTION(sdl_library, SDL_GetError, 0)
ER_LAZY_FUNCTION(sdl_library, SDL_GetPerformanceCounter, 0)
ER_LAZY_FUNCTION(sdl_library, SDL_GetPerformanceFrequency, 0)
ER_LAZY_FUNCTION(sdl_library, SDL_GetRendererOutputSize, 3)
ER_LAZY_FUNCTION(sdl_library, SDL_GetWindowSize, 3)
ER_LAZY_FUNCTION(sdl_library, SDL_HasClipboardText, 0)
ER_LAZY_FUNCTION(sdl_library, SDL_InitSubSystem, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_LoadWAV_RW, 5)
ER_LAZY_FUNCTION(sdl_library, SDL_LockSurface, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_PollEvent, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_PushEvent, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_QuitSubSystem, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_RWFromConstMem, 2)
ER_LAZY_FUNCTION(sdl_library, SDL_RWclose, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_RenderCopyExF, 7)
ER_LAZY_FUNCTION(sdl_library, SDL_RenderCopyF, 4)
ER_LAZY_FUNCTION(sdl_library, SDL_RenderDrawRectF, 2)
ER_LAZY_FUNCTION(sdl_library, SDL_RenderFillRectF, 2)
ER_LAZY_FUNCTION(sdl_library, SDL_RenderFlush, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_RenderPresent, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_RenderReadPixels, 5)
ER_LAZY_FUNCTION(sdl_library, SDL_RenderSetClipRect, 2)
ER_LAZY_FUNCTION(sdl_library, SDL_SetHint, 2)
ER_LAZY_FUNCTION(sdl_library, SDL_SetRenderDrawBlendMode, 2)
ER_LAZY_FUNCTION(sdl_library, SDL_SetRenderDrawColor, 5)
ER_LAZY_FUNCTION(sdl_library, SDL_SetTextureAlphaMod, 2)
ER_LAZY_FUNCTION(sdl_library, SDL_SetTextureBlendMode, 2)
ER_LAZY_FUNCTION(sdl_library, SDL_SetTextureColorMod, 4)
ER_LAZY_FUNCTION(sdl_library, SDL_SetWindowMinimumSize, 3)
ER_LAZY_FUNCTION(sdl_library, SDL_SetWindowSize, 3)
ER_LAZY_FUNCTION(sdl_library, SDL_ShowSimpleMessageBox, 4)
ER_LAZY_FUNCTION(sdl_library, SDL_StartTextInput, 0)
ER_LAZY_FUNCTION(sdl_library, SDL_StopTextInput, 0)
ER_LAZY_FUNCTION(sdl_library, SDL_UnlockSurface, 1)
ER_LAZY_FUNCTION(sdl_library, SDL_UpdateTexture, 4)
ER_LAZY_FUNCTION(sdl_library, SDL_free, 1)

// The message is formatted here: a variable argument list cannot be passed on.
extern "C" int SDL_SetError(SDL_PRINTF_FORMAT_STRING const char* format, ...) {
    // Written by hand because the Signature template matches only fixed parameter lists, not one
    // ending in an ellipsis. The pointer type is therefore spelled out here and must agree with
    // SDL's declaration, as the cast checks nothing.
    static const auto real = reinterpret_cast<int (*)(const char*, ...)>(sdl_library.symbol("SDL_SetError"));
    // Holds 1023 characters and the terminator; vsnprintf cuts a longer message, so one of 1500
    // characters keeps its first 1023. Being on the stack, it is separate for each calling thread.
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // The finished text goes through "%s" and not as the format itself: a percent sign left in it,
    // as in "50% done", would otherwise be read as a conversion with no argument behind it. SDL's
    // result is passed back because callers commonly return it as their own error code.
    return real("%s", message);
}

// The library argument is not checked at build time: TTF_Init listed under sdl_library would
// compile, then end the program at its first call. The three add-on libraries report errors
// through SDL's own error text, so SDL_GetError above serves them too.
ER_LAZY_FUNCTION(sdl_ttf_library, TTF_CloseFont, 1)
ER_LAZY_FUNCTION(sdl_ttf_library, TTF_FontLineSkip, 1)
ER_LAZY_FUNCTION(sdl_ttf_library, TTF_Init, 0)
ER_LAZY_FUNCTION(sdl_ttf_library, TTF_OpenFontIndex, 3)
ER_LAZY_FUNCTION(sdl_ttf_library, TTF_Quit, 0)
ER_LAZY_FUNCTION(sdl_ttf_library, TTF_RenderUTF8_Blended, 3)
ER_LAZY_FUNCTION(sdl_ttf_library, TTF_RenderUTF8_Blended_Wrapped, 4)
ER_LAZY_FUNCTION(sdl_ttf_library, TTF_SetFontWrappedAlign, 2)
ER_LAZY_FUNCTION(sdl_ttf_library, TTF_SizeUTF8, 4)

ER_LAZY_FUNCTION(sdl_image_library, IMG_LoadJPG_RW, 1)
ER_LAZY_FUNCTION(sdl_image_library, IMG_LoadPNG_RW, 1)
ER_LAZY_FUNCTION(sdl_image_library, IMG_SaveJPG_RW, 4)
ER_LAZY_FUNCTION(sdl_image_library, IMG_SavePNG_RW, 3)

ER_LAZY_FUNCTION(sdl_mixer_library, Mix_AllocateChannels, 1)
ER_LAZY_FUNCTION(sdl_mixer_library, Mix_CloseAudio, 0)
ER_LAZY_FUNCTION(sdl_mixer_library, Mix_FreeChunk, 1)
ER_LAZY_FUNCTION(sdl_mixer_library, Mix_HaltChannel, 1)
ER_LAZY_FUNCTION(sdl_mixer_library, Mix_Init, 1)
ER_LAZY_FUNCTION(sdl_mixer_library, Mix_LoadWAV_RW, 2)
ER_LAZY_FUNCTION(sdl_mixer_library, Mix_OpenAudio, 4)
ER_LAZY_FUNCTION(sdl_mixer_library, Mix_Pause, 1)
ER_LAZY_FUNCTION(sdl_mixer_library, Mix_PlayChannel, 3)
ER_LAZY_FUNCTION(sdl_mixer_library, Mix_Playing, 1)
ER_LAZY_FUNCTION(sdl_mixer_library, Mix_Quit, 0)
ER_LAZY_FUNCTION(sdl_mixer_library, Mix_Resume, 1)
ER_LAZY_FUNCTION(sdl_mixer_library, Mix_Volume, 2)
