// What the form's floor puts where the form places the editor's media player: a plain hidden
// widget, without the program's sound code.
#pragma once

#include <QWidget>

namespace tarnel {

class TMediaPlayer : public QWidget {
public:
    using QWidget::QWidget;
};

}  // namespace tarnel
