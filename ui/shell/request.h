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

    void SystemTypeClick();    // the enabling rule
    void PrintRequest1Click(); // "Print Request", "&Print Request"
    void BitBtn1Click();       // "Main Menu", "&Main Menu"

protected:
    void createControls() override;
    void FormClose() override;

private:
    void buildEntryFields(QWidget* area);
    void buildMakerBlock(QWidget* area);

    platform::Label* Label1 = nullptr;
    platform::RadioGroup* SystemType = nullptr;
    platform::RadioGroup* ProbeLength = nullptr;
    platform::RadioGroup* FlangeRequirement = nullptr;
    platform::RadioGroup* Accessories1 = nullptr;
    platform::RadioGroup* Accessories2 = nullptr;
    QList<platform::EditField*> m_fields; // in tab order
    QLabel* Image1 = nullptr;
    platform::Button* BitBtn2 = nullptr;
    platform::Button* BitBtn1 = nullptr;
    QAction* PrintRequest1 = nullptr;
    QAction* MainMenu2 = nullptr;
};

} // namespace ui
