// The wave player on SDL's audio subsystem. The sound plays on SDL's audio thread; the position
// is shared with it through an atomic.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "MediaPlayer.h"
#include "Sdl2Library.h"
#include "SoundFailure.h"

namespace tarnel {

namespace {

// The frames SDL asks for at a time: small, so that a click starts at once.
constexpr Uint16 kBufferFrames = 512;

std::string SdlErrorText() {
    const char* text = Sdl2().GetError();
    return text != nullptr && *text != '\0' ? text : "Unknown error code";
}

}  // namespace

// What an opening got: the audio subsystem, the samples and the device, released in reverse.
// Touches SDL only when something was opened: a player never opened never loads it.
struct TMediaPlayer::TDevice {
    ~TDevice() {
        if (device != 0) {
            Sdl2().CloseAudioDevice(device);  // waits for the audio thread to let go
        }
        if (samples != nullptr) {
            Sdl2().FreeWAV(samples);
        }
        if (audioStarted) {
            Sdl2().QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    // On SDL's audio thread: the next samples from the position, then silence once the sound
    // has ended. A seek that comes in meanwhile wins over the advance.
    static void SDLCALL FillBuffer(void* opened, Uint8* stream, int length) {
        auto* self = static_cast<TDevice*>(opened);
        std::uint32_t position = self->positionBytes;
        const std::uint32_t count =
            std::min(static_cast<std::uint32_t>(length), self->lengthBytes - position);
        std::memcpy(stream, self->samples + position, count);
        std::memset(stream + count, self->silence, static_cast<std::size_t>(length) - count);
        self->positionBytes.compare_exchange_strong(position, position + count);
    }

    bool audioStarted = false;
    SDL_AudioDeviceID device = 0;
    Uint8* samples = nullptr;
    std::uint32_t lengthBytes = 0;
    std::uint32_t frameBytes = 1;
    Uint8 silence = 0;
    std::atomic<std::uint32_t> positionBytes{0};
};

void TMediaPlayer::Open() {
    Close();
    const TSdl2& sdl = Sdl2();
    sdl.ClearError();
    std::unique_ptr<TDevice, TDeviceDeleter> opening(new TDevice);
    // Released with what it got so far by the unique_ptr.
    const auto fail = [] { throw TSoundFailure(SdlErrorText()); };
    if (!SelectsWaveDevice(m_fileName)) {
        fail();  // no device plays this kind of file
    }
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fail();
    }
    opening->audioStarted = true;
    SDL_AudioSpec wave{};
    if (sdl.LoadWAV_RW(sdl.RWFromFile(m_fileName.c_str(), "rb"), 1, &wave, &opening->samples,
                       &opening->lengthBytes) == nullptr) {
        fail();
    }
    wave.samples = kBufferFrames;
    wave.callback = &TDevice::FillBuffer;
    wave.userdata = opening.get();
    opening->frameBytes =
        std::max<std::uint32_t>(1, SDL_AUDIO_BITSIZE(wave.format) / 8 * wave.channels);
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    opening->device = sdl.OpenAudioDevice(nullptr, 0, &wave, &obtained, 0);
    if (opening->device == 0) {
        fail();
    }
    opening->silence = obtained.silence;
    m_device = std::move(opening);
}

void TMediaPlayer::TDeviceDeleter::operator()(TDevice* device) const {
    delete device;
}

void TMediaPlayer::Resume() {
    Sdl2().PauseAudioDevice(m_device->device, 0);
}

std::uint32_t TMediaPlayer::Position() const {
    return m_device ? m_device->positionBytes / m_device->frameBytes : 0;
}

std::uint32_t TMediaPlayer::Length() const {
    return m_device ? m_device->lengthBytes / m_device->frameBytes : 0;
}

void TMediaPlayer::Seek(std::uint32_t frame) {
    if (m_device) {
        m_device->positionBytes = std::min(frame * m_device->frameBytes, m_device->lengthBytes);
    }
}

}  // namespace tarnel
