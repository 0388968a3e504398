#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace ui {

// A short essay on combustion, excess air and where the analyzer belongs; nothing to edit or print.
// Escape returns to the main menu as its button does.
class TTheoryForm : public platform::Form {
    Q_OBJECT
public:
    TTheoryForm();

    void BitBtn1Click(); // "Return to Main menu": shows the start window instead

protected:
    void createControls() override;
    void FormClose() override; // shows the start window again

private:
    platform::Memo* Memo1 = nullptr;
    platform::Button* BitBtn1 = nullptr;
};

} // namespace ui
