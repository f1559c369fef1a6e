// SDL2, loaded the first time the program opens a sound. Linked in, it and the libraries it pulls
// in (PulseAudio, ALSA, Wayland, the codecs) would be loaded and relocated before the window
// appears, and take their memory, in every session, while the click is only heard once a
// question is saved or cleared.
#pragma once

#include <SDL2/SDL.h>

namespace tarnel {

// The functions of SDL2 the media player calls.
struct TSdl2 {
    decltype(&SDL_ClearError) ClearError;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_RWFromFile) RWFromFile;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&SDL_FreeWAV) FreeWAV;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
};

// The library by its name in the system's library path, loaded once and kept to the end of the
// program (its audio thread runs in it). Throws TSoundFailure with the loader's text when the
// library or one of the functions cannot be found; a later call tries again.
const TSdl2& Sdl2();
// ... for a library of another name: what Sdl2 does, without keeping the result.
TSdl2 LoadSdl2(const char* library);

inline constexpr const char* kSdl2Library = "libSDL2-2.0.so.0";

}  // namespace tarnel
