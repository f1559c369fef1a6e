// A hidden media player for wave files: it opens a sound on the audio device and plays it
// without the program waiting. The sound plays on SDL's audio thread; the position is shared
// with it through an atomic, so nothing on the event thread ever waits for the sound.
#pragma once

#include <QWidget>

#include <SDL2/SDL_audio.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace tarnel {

class TMediaPlayer : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Closes the device, at the latest when the program ends.
    ~TMediaPlayer() override;

    void SetFileName(const std::string& fileName);
    // Loads the file and opens an audio device in the file's own format. A ".wav" name selects
    // the wave device, the only one there is. Throws TSoundFailure with SDL's text for the
    // error, or "Unknown error code" when SDL has none.
    void Open();
    // Plays from the current position and returns at once; a sound at its end is rewound first,
    // and one still playing goes on undisturbed.
    void Play();
    // In sample frames.
    std::uint32_t Position() const;
    std::uint32_t Length() const;
    void Seek(std::uint32_t frame);
    void Close();

    bool IsOpen() const { return m_device != 0; }

private:
    // Releases what the opening got so far and throws SDL's text for the error.
    [[noreturn]] void FailToOpen();
    static void SDLCALL FillBuffer(void* player, Uint8* stream, int length);

    std::string m_fileName;
    bool m_audioStarted = false;
    SDL_AudioDeviceID m_device = 0;
    Uint8* m_samples = nullptr;
    std::uint32_t m_lengthBytes = 0;
    std::uint32_t m_frameBytes = 1;
    Uint8 m_silence = 0;
    std::atomic<std::uint32_t> m_positionBytes{0};
};

}  // namespace tarnel
