#pragma once

#include "platform/controls.h"
#include "platform/form.h"

#include <array>

namespace ui {

// What tells the four specification windows apart: one row each.
struct SpecificationWindow {
    const char* instanceName;
    const char* caption;
    const char* printTitle;        // the product name in upper case, heading the printout
    const char* sensorControlName; // the sensor picture's control
    const char* sensorPicture;     // picture files
    const char* controllerPicture;
    bool controllerFirst; // which picture the window opens with
    const char* sheet;    // the specification sheet's content file
    int pictureLeft;      // the picture column: the pictures, the toggle and the return button
    int pictureWidth;
};

// The rows for StavoForm, QZRRUMAForm, QZRTALNOForm and SeriesMirelForm, in that order.
const std::array<SpecificationWindow, 4>& specificationWindows();

// An analyzer's specification window: the sheet beside a picture of the sensor or of the
// controller, a toggle between the two pictures, a printout of the sheet as text, and the way back
// to the product list, which Escape takes too.
class TSpecificationForm : public platform::Form {
    Q_OBJECT
public:
    explicit TSpecificationForm(const SpecificationWindow& data);

    void BitBtn1Click(); // "Return to Product Page": shows the product list and closes this window
    void BitBtn2Click(); // "Print Specifications": prints the sheet as lines of text
    void BitBtn3Click(); // "View Controller" / "View Sensor": shows the other picture

protected:
    void createControls() override;
    void FormClose() override; // shows the product list again

private:
    const SpecificationWindow& m_data;
    platform::Memo* Memo1 = nullptr;
    platform::Picture* sensorPicture = nullptr;
    platform::Picture* Controller = nullptr;
    platform::Button* BitBtn3 = nullptr;
    platform::Button* BitBtn2 = nullptr;
    platform::Button* BitBtn1 = nullptr;
};

} // namespace ui
