// Loading SDL2 and finding its functions.
#include "Sdl2Library.h"

#include <dlfcn.h>

#include <string>

#include "SoundFailure.h"

namespace tarnel {

namespace {

std::string LoaderError() {
    // dlerror clears its text when read, so this has to run straight after the failing call, and
    // only once.
    const char* text = ::dlerror();
    return text != nullptr ? text : "Unknown error code";
}

// TFunction is deduced from the field being filled, so the compiler cannot tell whether name
// belongs to that field; each pair below must match by hand.
template <typename TFunction>
void Find(void* library, const char* name, TFunction& function) {
    void* address = ::dlsym(library, name);
    if (address == nullptr) {
        throw TSoundFailure(LoaderError());
    }
    function = reinterpret_cast<TFunction>(address);
}

}  // namespace

TSdl2 LoadSdl2(const char* library) {
    // Never closed: once loaded, SDL's state and threads live in it.
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        throw TSoundFailure(LoaderError());
    }
    TSdl2 sdl{};
    // The first name not found throws out of here, so no caller receives a partly filled table.
    Find(handle, "SDL_ClearError", sdl.ClearError);
    Find(handle, "SDL_GetError", sdl.GetError);
    Find(handle, "SDL_InitSubSystem", sdl.InitSubSystem);
    Find(handle, "SDL_QuitSubSystem", sdl.QuitSubSystem);
    Find(handle, "SDL_RWFromFile", sdl.RWFromFile);
    Find(handle, "SDL_LoadWAV_RW", sdl.LoadWAV_RW);
    Find(handle, "SDL_FreeWAV", sdl.FreeWAV);
    Find(handle, "SDL_OpenAudioDevice", sdl.OpenAudioDevice);
    Find(handle, "SDL_PauseAudioDevice", sdl.PauseAudioDevice);
    Find(handle, "SDL_CloseAudioDevice", sdl.CloseAudioDevice);
    return sdl;
}

const TSdl2& Sdl2() {
    // A throw leaves the static uninitialised, which is why the next call loads afresh; threads
    // arriving together wait for one load.
    static const TSdl2 sdl = LoadSdl2(kSdl2Library);
    return sdl;
}

}  // namespace tarnel
