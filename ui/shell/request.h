#pragma once

#include "platform/controls.h"
#include "platform/form.h"

class QAction;

namespace ui {

// The request for quote: the user picks a system with its options, types the contact details, and
// prints the window. Nothing is stored, checked or sent; the form keeps its contents between visits.
class TRequestForm : public platform::Form {
    Q_OBJECT
public:
    TRequestForm();

    void SystemTypeClick();    // greys the groups the chosen system does not take
    void PrintRequest1Click(); // "Print Request", "&Print Request": prints an image of the form
    void BitBtn1Click();       // "Main Menu", "&Main Menu": shows the start window instead

protected:
    void createControls() override;
    void FormClose() override; // shows the start window again

private:
    platform::Label* Label1 = nullptr;
    platform::RadioGroup* SystemType = nullptr;
    platform::RadioGroup* ProbeLength = nullptr;
    platform::RadioGroup* FlangeRequirement = nullptr;
    platform::RadioGroup* Accessories1 = nullptr;
    platform::RadioGroup* Accessories2 = nullptr;
    QLabel* Image1 = nullptr;
    platform::Button* BitBtn2 = nullptr;
    platform::Button* BitBtn1 = nullptr;
    QAction* PrintRequest1 = nullptr;
    QAction* MainMenu2 = nullptr;
};

} // namespace ui
