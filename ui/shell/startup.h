#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace ui {

// The start window and main window of the program: a greeting, the program icon, and a button for
// each part of the program. Closing it ends the program.
class TStartUpForm : public platform::Form {
    Q_OBJECT
public:
    TStartUpForm();

    void SpeedButton1Click(); // "Efficiency Calculator": shows the calculator instead
    void BitBtn3Click();      // "Veltrix Combustion Products": shows the product list instead
    void BitBtn4Click();      // "Request For Quote": shows the request form instead
    void BitBtn5Click();      // "Combustion Theory": shows the essay instead
    void SpeedButton3Click(); // "Exit": ends the program

private:
    platform::Label* Label4 = nullptr;
    platform::Label* Label3 = nullptr;
    QLabel* Image1 = nullptr;
    platform::Button* BitBtn2 = nullptr;
    platform::Button* BitBtn3 = nullptr;
    platform::Button* BitBtn4 = nullptr;
    platform::Button* BitBtn5 = nullptr;
    platform::Button* BitBtn1 = nullptr;
};

} // namespace ui
