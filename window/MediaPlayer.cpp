// What the media player does the same on every platform; the device is each one's own
// (MediaPlayerSdl2.cpp, MediaPlayerWindows.cpp).
#include "MediaPlayer.h"

#include <algorithm>
#include <cctype>

namespace tarnel {

TMediaPlayer::TMediaPlayer(QWidget* parent) : QWidget(parent) {}

TMediaPlayer::~TMediaPlayer() {
    Close();
}

void TMediaPlayer::SetFileName(const std::string& fileName) {
    m_fileName = fileName;
}

void TMediaPlayer::Close() {
    m_device.reset();
}

// A failed play request is not reported.
void TMediaPlayer::Play() {
    if (!m_device) {
        return;
    }
    if (Position() == Length()) {
        Seek(0);
    }
    Resume();
}

bool TMediaPlayer::SelectsWaveDevice(const std::string& fileName) {
    if (fileName.size() < 4) {
        return false;
    }
    std::string extension = fileName.substr(fileName.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".wav";
}

}  // namespace tarnel
