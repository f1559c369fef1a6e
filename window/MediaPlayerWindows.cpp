// The wave player through Windows multimedia: the Media Control Interface of winmm, as the
// system's own media-player control drives it. The sound plays in the multimedia service; a
// play request returns at once.
#include <windows.h>

#include <mmsystem.h>

#include <cwchar>
#include <string>

#include "MediaPlayer.h"
#include "SoundFailure.h"
#include "WideText.h"

namespace tarnel {

namespace {

// The name the opened device goes by in every later command.
constexpr const wchar_t* kAlias = L"tarnel_click";

std::string ErrorText(MCIERROR error) {
    wchar_t text[256] = {};
    if (!::mciGetErrorStringW(error, text, 256) || text[0] == L'\0') {
        return "Unknown error code";
    }
    return Utf8Of(text);
}

// Sends a command; its answer, or the error's code.
MCIERROR Send(const std::wstring& command, std::wstring* answer = nullptr) {
    wchar_t text[128] = {};
    const MCIERROR error = ::mciSendStringW(command.c_str(), text, 128, nullptr);
    if (error == 0 && answer != nullptr) {
        *answer = text;
    }
    return error;
}

std::uint32_t Status(const wchar_t* item) {
    std::wstring answer;
    if (Send(std::wstring(L"status ") + kAlias + L" " + item, &answer) != 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::wcstoul(answer.c_str(), nullptr, 10));
}

}  // namespace

// The device is open while this exists.
struct TMediaPlayer::TDevice {
    ~TDevice() { Send(std::wstring(L"close ") + kAlias); }
};

// The device comes from the extension, as the media-player control chooses it; not shared.
void TMediaPlayer::Open() {
    Close();
    std::wstring command = L"open \"" + WidePathOf(m_fileName) + L"\"";
    if (SelectsWaveDevice(m_fileName)) {
        command += L" type waveaudio";
    }
    command += std::wstring(L" alias ") + kAlias;
    if (const MCIERROR error = Send(command); error != 0) {
        throw TSoundFailure(ErrorText(error));
    }
    m_device.reset(new TDevice);
    // Positions in sample frames, as on every platform.
    Send(std::wstring(L"set ") + kAlias + L" time format samples");
}

void TMediaPlayer::TDeviceDeleter::operator()(TDevice* device) const {
    delete device;
}

// Without "wait": the play request returns at once.
void TMediaPlayer::Resume() {
    Send(std::wstring(L"play ") + kAlias);
}

std::uint32_t TMediaPlayer::Position() const {
    return m_device ? Status(L"position") : 0;
}

std::uint32_t TMediaPlayer::Length() const {
    return m_device ? Status(L"length") : 0;
}

void TMediaPlayer::Seek(std::uint32_t frame) {
    if (m_device) {
        Send(std::wstring(L"seek ") + kAlias + L" to " + std::to_wstring(frame));
    }
}

}  // namespace tarnel
