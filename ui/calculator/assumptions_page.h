#pragma once

#include "platform/controls.h"

#include "model/units.h"

namespace ui {

// The Assumptions page: the basis of the efficiency model and the constants of the fuel figures,
// as one read-only text filling the page.
struct AssumptionsPage {
    platform::Memo* Memo2 = nullptr;

    // Creates the page's one control on `page` from its row.
    void build(QWidget* page, const model::Units& units);
    // The text for other units.
    void showUnits(const model::Units& units);
};

} // namespace ui
