#include "ui/shell/startup.h"

#include "ui/calculator/calculator.h"
#include "ui/shell/colours.h"
#include "ui/shell/products.h"
#include "ui/shell/request.h"
#include "ui/shell/theory.h"
#include "ui/shell/windowset.h"

#include "content/content.h"
#include "platform/fonts.h"

#include <QPixmap>

namespace ui {

using platform::Face;
using platform::fontPt;
using platform::place;

namespace {

const QString kGreeting = QStringLiteral("Thank you for your interest in Korvex - Veltrix products.");

platform::Label* greetingLabel(QWidget* parent, const QString& name, const QColor& colour)
{
    auto* label = new platform::Label(parent, name, kGreeting);
    label->setFont(fontPt(Face::ArialBlack, 12, true));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::setTextColor(label, colour);
    return label;
}

} // namespace

TStartUpForm::TStartUpForm()
    : Form(QStringLiteral("StartUpForm"), QStringLiteral("Korvex - Veltrix"), QSize(482, 215), Border::Fixed,
           colours::teal)
{
    QWidget* area = client();

    // The greeting is a shadowed title: the white copy is drawn over a black one placed 2 pixels up
    // and to the left, so it is created second.
    Label4 = greetingLabel(area, QStringLiteral("Label4"), colours::black);
    place(Label4, 104, 31, 329, 66);
    Label3 = greetingLabel(area, QStringLiteral("Label3"), colours::white);
    place(Label3, 106, 33, 319, 64);

    Image1 = new QLabel(area);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(content::picture(QStringLiteral("icon.ico"))));
    Image1->setScaledContents(true);
    place(Image1, 32, 40, 32, 32);
    Image1->setAccessibleName(QStringLiteral("Veltrix logo"));

    struct ButtonRow {
        platform::Button* TStartUpForm::*member;
        const char* name;
        int x;
        int y;
        const char* caption;
        bool bold;
        void (TStartUpForm::*handler)();
    };
    static const ButtonRow rows[] = {
        {&TStartUpForm::BitBtn2, "BitBtn2", 16, 112, "Efficiency Calculator", true, &TStartUpForm::SpeedButton1Click},
        {&TStartUpForm::BitBtn3, "BitBtn3", 248, 112, "Veltrix Combustion Products", true, &TStartUpForm::BitBtn3Click},
        {&TStartUpForm::BitBtn4, "BitBtn4", 16, 144, "Request For Quote", false, &TStartUpForm::BitBtn4Click},
        {&TStartUpForm::BitBtn5, "BitBtn5", 248, 144, "Combustion Theory", false, &TStartUpForm::BitBtn5Click},
        {&TStartUpForm::BitBtn1, "BitBtn1", 136, 176, "Exit", true, &TStartUpForm::SpeedButton3Click},
    };
    QWidget* previous = nullptr;
    for (const ButtonRow& row : rows) {
        const QString caption = QString::fromLatin1(row.caption);
        auto* button = new platform::Button(area, QString::fromLatin1(row.name), caption);
        button->setFont(fontPt(Face::MsSansSerif, 10, row.bold));
        platform::setTextColor(button, colours::blue);
        button->setAccessibleName(caption);
        place(button, row.x, row.y, 225, 25);
        button->onClick([this, handler = row.handler] { (this->*handler)(); });
        this->*row.member = button;
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }
    // The first button has the focus when the window first opens; afterwards the window keeps the
    // focus on the button last used.
    BitBtn2->setFocus();
}

void TStartUpForm::SpeedButton1Click()
{
    showInstead(this, windowOf(&WindowSet::Calculator));
}

void TStartUpForm::BitBtn3Click()
{
    showInstead(this, windowOf(&WindowSet::ProductForm));
}

void TStartUpForm::BitBtn4Click()
{
    showInstead(this, windowOf(&WindowSet::RequestForm));
}

void TStartUpForm::BitBtn5Click()
{
    showInstead(this, windowOf(&WindowSet::TheoryForm));
}

void TStartUpForm::SpeedButton3Click()
{
    platform::application::Terminate();
}

} // namespace ui
