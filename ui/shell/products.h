#pragma once

#include "platform/controls.h"
#include "platform/form.h"

class QAction;

namespace ui {

// The product list: one button for each analyzer's specification window, a note, and the way back
// to the start window.
class TProductForm : public platform::Form {
    Q_OBJECT
public:
    TProductForm();

    void BitBtn1Click(); // "QZR Stavo": shows its specification window instead
    void BitBtn2Click(); // "QZR Ruma": shows its specification window instead
    void BitBtn3Click(); // "QZR Talno": shows its specification window instead
    void BitBtn4Click(); // "QZR Mirel/Stavo": shows its specification window instead
    void BitBtn5Click(); // "Main Menu", "&Main Menu": closes the list, back to the start window
    void Exit1Click();   // "E&xit": ends the program
    void About1Click();  // "&About": opens the about box over the list

protected:
    void createControls() override;
    void FormClose() override; // shows the start window again

private:
    platform::Button* BitBtn1 = nullptr;
    platform::Button* BitBtn2 = nullptr;
    platform::Button* BitBtn3 = nullptr;
    platform::Button* BitBtn4 = nullptr;
    platform::Button* BitBtn5 = nullptr;
    platform::Memo* Memo1 = nullptr;
    QAction* MainMenu2 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* About1 = nullptr;
};

} // namespace ui
