// The wave player on SDL's audio subsystem.
#include "MediaPlayer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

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

bool IsWaveName(const std::string& fileName) {
    if (fileName.size() < 4) {
        return false;
    }
    std::string extension = fileName.substr(fileName.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".wav";
}

}  // namespace

TMediaPlayer::~TMediaPlayer() {
    Close();
}

void TMediaPlayer::SetFileName(const std::string& fileName) {
    m_fileName = fileName;
}

void TMediaPlayer::Open() {
    Close();
    const TSdl2& sdl = Sdl2();
    sdl.ClearError();
    if (!IsWaveName(m_fileName)) {
        FailToOpen();  // no device plays this kind of file
    }
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
        FailToOpen();
    }
    m_audioStarted = true;
    SDL_AudioSpec wave{};
    if (sdl.LoadWAV_RW(sdl.RWFromFile(m_fileName.c_str(), "rb"), 1, &wave, &m_samples,
                       &m_lengthBytes) == nullptr) {
        FailToOpen();
    }
    wave.samples = kBufferFrames;
    wave.callback = &TMediaPlayer::FillBuffer;
    wave.userdata = this;
    m_silence = 0;
    m_frameBytes = std::max<std::uint32_t>(1, SDL_AUDIO_BITSIZE(wave.format) / 8 * wave.channels);
    m_positionBytes = 0;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    m_device = sdl.OpenAudioDevice(nullptr, 0, &wave, &obtained, 0);
    if (m_device == 0) {
        FailToOpen();
    }
    m_silence = obtained.silence;
}

void TMediaPlayer::FailToOpen() {
    const std::string text = SdlErrorText();
    Close();
    throw TSoundFailure(text);
}

// Touches SDL only when something was opened: a player never opened never loads it.
void TMediaPlayer::Close() {
    if (m_device != 0) {
        Sdl2().CloseAudioDevice(m_device);  // waits for the audio thread to let go
        m_device = 0;
    }
    if (m_samples != nullptr) {
        Sdl2().FreeWAV(m_samples);
        m_samples = nullptr;
    }
    m_lengthBytes = 0;
    m_positionBytes = 0;
    if (m_audioStarted) {
        Sdl2().QuitSubSystem(SDL_INIT_AUDIO);
        m_audioStarted = false;
    }
}

void TMediaPlayer::Play() {
    if (m_device == 0) {
        return;
    }
    if (Position() == Length()) {
        Seek(0);
    }
    Sdl2().PauseAudioDevice(m_device, 0);
}

std::uint32_t TMediaPlayer::Position() const {
    return m_positionBytes / m_frameBytes;
}

std::uint32_t TMediaPlayer::Length() const {
    return m_lengthBytes / m_frameBytes;
}

void TMediaPlayer::Seek(std::uint32_t frame) {
    m_positionBytes = std::min(frame * m_frameBytes, m_lengthBytes);
}

// On SDL's audio thread: the next samples from the position, then silence once the sound has
// ended. A seek that comes in meanwhile wins over the advance.
void SDLCALL TMediaPlayer::FillBuffer(void* player, Uint8* stream, int length) {
    auto* self = static_cast<TMediaPlayer*>(player);
    std::uint32_t position = self->m_positionBytes;
    const std::uint32_t count =
        std::min(static_cast<std::uint32_t>(length), self->m_lengthBytes - position);
    std::memcpy(stream, self->m_samples + position, count);
    std::memset(stream + count, self->m_silence, static_cast<std::size_t>(length) - count);
    self->m_positionBytes.compare_exchange_strong(position, position + count);
}

}  // namespace tarnel
