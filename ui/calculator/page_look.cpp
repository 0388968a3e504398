#include "ui/calculator/page_look.h"

#include "platform/fonts.h"

namespace ui::page_look {

using platform::Face;
using platform::fontPx;

platform::Label* addLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, const QFont& font,
                          const QColor& color)
{
    auto* label = new platform::Label(parent, name, text);
    label->setFont(font);
    platform::setTextColor(label, color);
    label->move(x, y);
    label->setAutoSize(true);
    return label;
}

platform::Label* addResult(QWidget* parent, const QString& name, const QString& text, int x, int y, int right)
{
    auto* label = addLabel(parent, name, text, x, y, fontPx(Face::MsSansSerif, 13, true), navy);
    label->setRightLimit(right);
    return label;
}

platform::ResultField* addResultField(QWidget* parent, const QString& name, int x, int y, int width, int height)
{
    auto* field = new platform::ResultField(parent, name);
    platform::place(field, x, y, width, height);
    field->setFont(fontPx(Face::MsSansSerif, 13, true));
    // The figure stands on the line of the captions beside it, at the top of the field.
    field->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, silver);
    palette.setColor(QPalette::Text, navy);
    field->setPalette(palette);
    return field;
}

void styleInput(QWidget* input)
{
    input->setFont(fontPx(Face::MsSansSerif, 13, true));
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    input->setPalette(palette);
}

} // namespace ui::page_look
