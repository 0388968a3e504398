#pragma once

#include "platform/controls.h"

namespace ui {

// The assumptions the calculations make: those of the efficiency model, then those of the dry oxygen
// readings and of the figures an analyzer shows.
QString assumptionsText();

// The Assumptions page: the basis of the efficiency model and the constants of the fuel figures,
// as one read-only text filling the page.
struct AssumptionsPage {
    platform::Memo* Memo2 = nullptr;

    // Creates the page's one control on `page` from its row.
    void build(QWidget* page);
};

} // namespace ui
