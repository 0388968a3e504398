#pragma once

#include "platform/controls.h"
#include "platform/form.h"

class QFrame;

namespace ui {

// The about box: the program's name, version and maker, shown modally until OK or a close.
class TAboutBox : public platform::Form {
    Q_OBJECT
public:
    TAboutBox();

private:
    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    platform::Label* ProductName = nullptr;
    platform::Label* RegisteredMark = nullptr;
    platform::Label* Label5 = nullptr;
    platform::Label* Version = nullptr;
    platform::Button* OKButton = nullptr;

protected:
    void createControls() override;
};

} // namespace ui
