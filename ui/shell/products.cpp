#include "ui/shell/products.h"

#include "ui/look.h"
#include "ui/routes.h"

#include "content/content.h"
#include "content/settings.h"
#include "platform/errorbox.h"
#include "platform/fonts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace ui {

using platform::Face;
using platform::fontPt;
using platform::place;

TProductForm::TProductForm()
    : Form(QStringLiteral("ProductForm"), look::windowCaption(), QSize(482, 226), Border::Fixed, look::silver)
{
}

void TProductForm::createControls()
{
    QMenu* File1 = addMenu(QStringLiteral("&File"), QStringLiteral("File1"));
    menuBar()->setAccessibleName(QStringLiteral("Product list menu"));
    MainMenu2 = File1->addAction(QStringLiteral("&Main Menu"));
    MainMenu2->setObjectName(QStringLiteral("MainMenu2"));
    File1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Exit1 = File1->addAction(QStringLiteral("E&xit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    About1 = addMenuCommand(QStringLiteral("&About"), QStringLiteral("About1"));
    connect(MainMenu2, &QAction::triggered, this, [this] { platform::guarded([this] { BitBtn5Click(); }); });
    connect(Exit1, &QAction::triggered, this, [this] { platform::guarded([this] { Exit1Click(); }); });
    connect(About1, &QAction::triggered, this, [this] { platform::guarded([this] { About1Click(); }); });

    QWidget* area = client();
    struct ButtonRow {
        platform::Button* TProductForm::*member;
        const char* name;
        int x;
        int y;
        const char* caption;
        void (TProductForm::*handler)();
    };
    static const ButtonRow rows[] = {
        {&TProductForm::BitBtn1, "BitBtn1", 16, 24, "QZR Stavo", &TProductForm::BitBtn1Click},
        {&TProductForm::BitBtn2, "BitBtn2", 248, 24, "QZR Ruma", &TProductForm::BitBtn2Click},
        {&TProductForm::BitBtn3, "BitBtn3", 16, 56, "QZR Talno", &TProductForm::BitBtn3Click},
        {&TProductForm::BitBtn4, "BitBtn4", 248, 56, "QZR Mirel/Stavo", &TProductForm::BitBtn4Click},
        {&TProductForm::BitBtn5, "BitBtn5", 128, 184, "Main Menu", &TProductForm::BitBtn5Click},
    };
    QWidget* previous = nullptr;
    for (const ButtonRow& row : rows) {
        const QString caption = QString::fromLatin1(row.caption);
        auto* button = new platform::Button(area, QString::fromLatin1(row.name), caption);
        button->setFont(fontPt(Face::MsSansSerif, 10, true));
        platform::setTextColor(button, look::blue);
        button->setAccessibleName(caption);
        place(button, row.x, row.y, 217, 25);
        button->onClick([this, handler = row.handler] { (this->*handler)(); });
        this->*row.member = button;
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }

    const content::Settings& maker = content::settings();
    Memo1 =
        new platform::Memo(area, QStringLiteral("Memo1"),
                           content::text(QStringLiteral("product_note.txt")).arg(maker.companyName, maker.webAddress));
    Memo1->setFont(fontPt(Face::MsSansSerif, 10));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A note to read, not a stop on the way through the buttons.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, look::white);
    palette.setColor(QPalette::Text, look::black);
    Memo1->setPalette(palette);
    Memo1->setAccessibleName(QStringLiteral("Note"));
    place(Memo1, 16, 104, 449, 57);

    BitBtn1->setFocus();
}

void TProductForm::BitBtn1Click()
{
    follow(this, "BitBtn1Click");
}

void TProductForm::BitBtn2Click()
{
    follow(this, "BitBtn2Click");
}

void TProductForm::BitBtn3Click()
{
    follow(this, "BitBtn3Click");
}

void TProductForm::BitBtn4Click()
{
    follow(this, "BitBtn4Click");
}

void TProductForm::BitBtn5Click()
{
    follow(this, "BitBtn5Click");
}

void TProductForm::Exit1Click()
{
    follow(this, "Exit1Click");
}

void TProductForm::About1Click()
{
    follow(this, "About1Click");
}

void TProductForm::FormClose()
{
    follow(this, "FormClose");
}

} // namespace ui
