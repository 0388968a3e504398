#include "ui/emissions/emissions.h"

#include "ui/look.h"

#include "platform/accessibility.h"
#include "platform/errorbox.h"

#include "model/reading_values.h"
#include "model/result_table.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace ui {

namespace {

using model::Text;
using model::Value;

QString captionOf(Value value)
{
    return QString::fromUtf8(model::rowOf(value).caption);
}

QString unitOf(Value value)
{
    const char* unit = model::rowOf(value).unit.fixed;
    return unit ? QString::fromUtf8(unit) : QString();
}

// The fields in the order the Tab key visits them.
constexpr std::pair<Value, Text> kFields[] = {
    {Value::CarbonMonoxide, Text::CarbonMonoxide},   {Value::NitricOxide, Text::NitricOxide},
    {Value::NitrogenDioxide, Text::NitrogenDioxide}, {Value::NitrogenOxides, Text::NitrogenOxides},
    {Value::SulfurDioxide, Text::SulfurDioxide},     {Value::ReferenceOxygen, Text::ReferenceOxygen},
};

// The figures of the flue gas, each a caption and its value.
constexpr std::pair<Value, Text> kFigures[] = {
    {Value::EfficiencyBasis, Text::EfficiencyBasis},
    {Value::AirRatio, Text::AirRatio},
    {Value::FlueGasLoss, Text::FlueGasLoss},
    {Value::NetEfficiency, Text::NetEfficiency},
    {Value::FlueGasLossLimit, Text::FlueGasLossLimit},
    {Value::FlueGasLossWithinLimit, Text::FlueGasLossWithinLimit},
    {Value::CarbonMonoxideSource, Text::CarbonMonoxideSource},
};

// Each gas's three figures, a row of the table.
struct GasRow {
    const char* name;
    std::array<std::pair<Value, Text>, 3> figures;
};
constexpr GasRow kGasRows[] = {
    {"CO",
     {{{Value::CoAtReference, Text::CoAtReference},
       {Value::CoMgPerM3, Text::CoMgPerM3},
       {Value::CoLbPerMMBtu, Text::CoLbPerMMBtu}}}},
    {"NOx (as NO2)",
     {{{Value::NoxAtReference, Text::NoxAtReference},
       {Value::NoxMgPerM3, Text::NoxMgPerM3},
       {Value::NoxLbPerMMBtu, Text::NoxLbPerMMBtu}}}},
    {"SO2",
     {{{Value::So2AtReference, Text::So2AtReference},
       {Value::So2MgPerM3, Text::So2MgPerM3},
       {Value::So2LbPerMMBtu, Text::So2LbPerMMBtu}}}},
};

QLabel* resultLabel(QWidget* parent, Text text, const QString& accessibleName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(model::nameOf(text)));
    label->setAccessibleName(accessibleName);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFont(look::sans(10, look::Weight::Bold));
    return label;
}

QLabel* captionLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TEmissionsForm::TEmissionsForm()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("EmissionsForm"));
    setWindowTitle(QStringLiteral("Emissions"));
    setAccessibleName(platform::windowAccessibleName(look::windowCaption(), windowTitle()));
    platform::readAsFrame(this);
    buildControls();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

TEmissionsForm::~TEmissionsForm()
{
    // A field that has the focus loses it as the window goes, and its check would then run on a
    // window already half gone.
    for (QWidget* control : m_controls)
        if (control)
            control->disconnect(this);
}

void TEmissionsForm::buildControls()
{
    auto* measured = new QGroupBox(QStringLiteral("Measured (dry, as the analyzer gives them)"), this);
    measured->setObjectName(QStringLiteral("MeasuredGroup"));
    auto* fields = new QFormLayout(measured);
    QWidget* previous = nullptr;
    for (const auto& [value, text] : kFields) {
        auto* field = new QLineEdit(measured);
        field->setObjectName(QString::fromLatin1(model::nameOf(text)));
        const QString caption = captionOf(value);
        const QString unit = unitOf(value);
        field->setAccessibleName(caption + QStringLiteral(", ") + unit);
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(captionLabel(measured, unit));
        auto* label = captionLabel(measured, caption);
        label->setBuddy(field);
        fields->addRow(label, row);
        m_controls[static_cast<std::size_t>(text)] = field;
        // Typed texts go into the model as they are typed, so that Calculate Efficiency reads them;
        // leaving the field runs its check.
        connect(field, &QLineEdit::textEdited, this, [this, text = text](const QString& typed) {
            if (m_model)
                m_model->setText(text, typed.toStdString());
        });
        connect(field, &QLineEdit::editingFinished, this, [this, text = text] { leave(text); });
        if (previous)
            setTabOrder(previous, field);
        previous = field;
    }

    auto* figures = new QGroupBox(QStringLiteral("Flue gas"), this);
    figures->setObjectName(QStringLiteral("FlueGasGroup"));
    auto* figureRows = new QFormLayout(figures);
    for (const auto& [value, text] : kFigures) {
        const QString caption = captionOf(value);
        QLabel* result = resultLabel(figures, text, caption);
        auto* row = new QHBoxLayout;
        row->addWidget(result);
        const QString unit = unitOf(value);
        if (!unit.isEmpty()) {
            QLabel* unitLabel = captionLabel(figures, unit);
            row->addWidget(unitLabel);
            m_units[static_cast<std::size_t>(text)] = unitLabel;
        }
        row->addStretch(1);
        figureRows->addRow(captionLabel(figures, caption), row);
        m_controls[static_cast<std::size_t>(text)] = result;
    }

    auto* gases = new QGroupBox(QStringLiteral("At the reference oxygen"), this);
    gases->setObjectName(QStringLiteral("GasGroup"));
    auto* grid = new QGridLayout(gases);
    const QString heads[] = {QStringLiteral("PPM"), QStringLiteral("mg/m³"), QStringLiteral("lb/MMBtu")};
    for (int column = 0; column < 3; ++column)
        grid->addWidget(captionLabel(gases, heads[column]), 0, column + 1, Qt::AlignRight);
    int line = 1;
    for (const GasRow& gas : kGasRows) {
        grid->addWidget(captionLabel(gases, QString::fromUtf8(gas.name)), line, 0);
        for (int column = 0; column < 3; ++column) {
            const auto& [value, text] = gas.figures[static_cast<std::size_t>(column)];
            QLabel* result = resultLabel(gases, text, captionOf(value) + QStringLiteral(", ") + unitOf(value));
            result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(result, line, column + 1);
            m_controls[static_cast<std::size_t>(text)] = result;
        }
        ++line;
    }
    grid->setColumnStretch(0, 1);
    for (int column = 1; column <= 3; ++column)
        grid->setColumnStretch(column, 1);

    auto* note = captionLabel(this, QStringLiteral("Worked out by each Calculate Efficiency from the calculator's "
                                                   "readings. A gas left empty is not measured."));
    note->setObjectName(QStringLiteral("EmissionsNote"));
    note->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    // The window grows with its texts (a longer figure, a larger font), never cutting one.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addWidget(measured);
    layout->addWidget(figures);
    layout->addWidget(gases);
    layout->addWidget(note);
    layout->addStretch(1);
}

QWidget* TEmissionsForm::control(Text text) const
{
    return m_controls[static_cast<std::size_t>(text)];
}

void TEmissionsForm::follow(model::Calculator& calculator)
{
    m_model = &calculator;
    showTexts();
}

void TEmissionsForm::showTexts()
{
    if (!m_model)
        return;
    for (int i = model::kPageTextCount; i < model::kTextCount; ++i) {
        const auto text = static_cast<Text>(i);
        const QString shown = QString::fromStdString(m_model->text(text));
        if (auto* field = qobject_cast<QLineEdit*>(control(text))) {
            if (field->text() != shown)
                field->setText(shown);
        } else if (auto* label = qobject_cast<QLabel*>(control(text))) {
            label->setText(shown);
        }
        // A figure that is no number ("Not applicable", "None") stands without its unit.
        if (QLabel* unit = m_units[static_cast<std::size_t>(i)])
            unit->setVisible(model::readsAsNumber(m_model->text(text), m_model->format()));
    }
}

void TEmissionsForm::leave(Text field)
{
    if (!m_model)
        return;
    // The field's text as it stands, which may have been set without a user's edit.
    m_model->setText(field, static_cast<QLineEdit*>(control(field))->text().toStdString());
    const model::Outcome outcome =
        field == Text::ReferenceOxygen ? m_model->leaveReferenceOxygen() : m_model->leaveGas(field);
    showTexts();
    if (outcome.error)
        platform::showError(QString::fromStdString(*outcome.error));
}

} // namespace ui
