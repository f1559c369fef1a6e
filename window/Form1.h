// The question form, the program's only window. Its controls, their geometry, texts, fonts,
// colours, hints and tab order are stored in Form1.ui; this class adds what a form file cannot
// say.
#pragma once

#include <QWidget>

#include <optional>

#include "FieldSpelling.h"
#include "SetFolder.h"
#include "ui_Form1.h"

class QShowEvent;

namespace tarnel {

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // The actions of the three buttons: End, Save and Clear. A failure ends the action where it
    // happens and goes to the error box.
    void Button3Click(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

    // Plays "Click.wav" from the working folder without waiting; the first call opens it.
    // Throws TSoundFailure when the sound cannot be opened, and tries again on the next call.
    void PlayClick();

    // True once MediaPlayer1 has been opened on the click; it stays open from then on.
    bool SoundOpened = false;

    // The spelling underline of the question and its answers (the author's name is no word).
    TFieldSpelling* Spelling = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyFontPixelSizes();
    void NarrowTextsThatDoNotFit();
    void ShowWorkingFolder();
    void FilterFields();
    void KeepCheckedRadioButtonTheTabStop();
    void ConnectButtons();
    int CheckedAnswer() const;

    // The set each action works on: the working folder the program started in, opened as it
    // starts. Throws TIoFailure where it cannot be opened (then each action tries again).
    const TSetFolder& Set();

    bool m_placed = false;
    // Opened again by its path when a share was remounted under it.
    std::optional<TSetFolder> m_set;
};

}  // namespace tarnel
