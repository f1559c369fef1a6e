// A hidden media player for wave files: it opens a sound on the audio device and plays it
// without the program waiting. Each platform has its own device (MediaPlayerSdl2.cpp on Linux,
// MediaPlayerWindows.cpp through Windows multimedia); nothing on the event thread ever waits
// for the sound.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

namespace tarnel {

class TMediaPlayer : public QWidget {
    Q_OBJECT
public:
    explicit TMediaPlayer(QWidget* parent = nullptr);
    // Closes the device, at the latest when the program ends.
    ~TMediaPlayer() override;

    void SetFileName(const std::string& fileName);
    // Opens the file on the device its extension selects: ".wav" the wave device, the only one
    // there is. Throws TSoundFailure with the system's text for the error, or "Unknown error
    // code" when it has none.
    void Open();
    // Plays from the current position and returns at once; a sound at its end is rewound first,
    // and one still playing goes on undisturbed.
    void Play();
    // In sample frames.
    std::uint32_t Position() const;
    std::uint32_t Length() const;
    void Seek(std::uint32_t frame);
    void Close();

    bool IsOpen() const { return m_device != nullptr; }

private:
    // What an opening got, each platform's own; released by the platform's deleter.
    struct TDevice;
    struct TDeviceDeleter {
        void operator()(TDevice* device) const;
    };

    // True for a name whose extension selects the wave device, ".wav".
    static bool SelectsWaveDevice(const std::string& fileName);
    // Lets the opened device play from its position.
    void Resume();

    std::string m_fileName;
    std::unique_ptr<TDevice, TDeviceDeleter> m_device;
};

}  // namespace tarnel
