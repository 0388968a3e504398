#pragma once

#include "platform/control_basics.h"

#include <QPushButton>

namespace platform {

// A push button. Space and Return press it when it has the focus, as desktop users expect.
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(QWidget* parent, const QString& objectName, const QString& caption);
    void onClick(Handler handler);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace platform
