#pragma once

// The Emissions window (ui/emissions/): the gases an analyzer measured (CO, NO, NO2, NOx, SO2 in
// ppm, dry) and the reference oxygen, typed into the calculator model's texts, and what each
// Calculate Efficiency works out from them with the readings of the calculator's pages: each gas at
// the reference oxygen, in mg/m³ and in lb/MMBtu, the air ratio, the flue gas loss and the net
// efficiency by it, the loss's legal limit after Calculate Annual Fuel Cost, and the basis of the
// pages' efficiency. The rules are the model's (model/calculator.h); this window only copies texts.
//   emissions.*  the window
// The window set (ui/shell/windowset.h) opens it from the calculator's File menu and has it follow
// the calculator's model.

#include "model/calculator.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

namespace ui {

class TEmissionsForm : public QWidget {
    Q_OBJECT
public:
    TEmissionsForm();
    ~TEmissionsForm() override;

    // Shows the model's texts; the fields then edit that model, which must outlive the window or be
    // followed anew. Called on every Calculate Efficiency and whenever the calculator writes them.
    void follow(model::Calculator& calculator);

    // The field or result of a model text; null for a text the window does not show.
    QWidget* control(model::Text text) const;

private:
    void buildControls();
    void showTexts();
    void leave(model::Text field);

    model::Calculator* m_model = nullptr;
    std::array<QWidget*, model::kTextCount> m_controls{};
    std::array<QLabel*, model::kTextCount> m_units{}; // the unit beside a figure, where it has one
};

} // namespace ui
