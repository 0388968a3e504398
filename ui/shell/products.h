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

    void BitBtn1Click(); // "QZR Stavo"
    void BitBtn2Click(); // "QZR Ruma"
    void BitBtn3Click(); // "QZR Talno"
    void BitBtn4Click(); // "QZR Mirel/Stavo"
    void BitBtn5Click(); // "Main Menu", "&Main Menu"
    void Exit1Click();
    void About1Click();

protected:
    void createControls() override;
    void FormClose() override;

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
