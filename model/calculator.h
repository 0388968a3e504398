#pragma once

// The calculator model (model/): what every front end of the calculator shares, standard C++ only.
//
//   number_format.h  the number texts of a locale: one reader, one writer, one error
//   items.h          the item texts of the selectors and the unit texts of each fuel
//   field_rules.h    the checks that run when a field is left: defaults and bounds
//   reading.h        one flue gas reading: its efficiency and the figures beside it, as texts
//   calculator.h     the calculator's pages as texts and its flows, each with its outcome, and
//                    what each calculation's last run read and wrote
//   result_table.h   every input and result with its unit, as Copy Results, reports and --json read them
//
// The window (ui/calculator/) copies its controls' texts into a Calculator, calls a flow and copies
// the texts the outcome names back into its controls; the command line (cli/) fills a Calculator
// from its options, runs the flows in the order a user would and prints the result table. A new
// input or result is a Text or Choice here, its place in the flows, and its row in the table.

#include "model/field_rules.h"
#include "model/number_format.h"
#include "model/reading.h"
#include "model/units.h"

#include "calc/kinds.h"
#include "calc/working_real.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace model {

// Every text of the calculator's pages, named as its control is.
enum class Text {
    // The Efficiency page.
    FlueGasTemperature,
    PercentOxygen,
    PercentCombustibles,
    CombustionAirTemperature,
    AirTemperatureUnit,
    Efficiency,
    ExcessAir,
    CarbonDioxide,
    AirFreeCombustibles,
    // The Fuel Cost page.
    BoilerRating,
    HoursOfOperation,
    FiringRate,
    FuelCost,
    FuelUnits,
    EfficiencyLabel,
    FuelPerYear,
    FuelConsumptionLabel,
    AnnualFuelCost,
    // The What If page.
    CurrentOxygen,
    CurrentCombustibles,
    WhatIfEfficiency,
    WhatIfConsumption,
    WhatIfLabel,
    WhatIfCost,
    DesiredOxygen,
    DesiredCombustibles,
    NewEfficiency,
    NewFuel,
    WhatIfLabel2,
    NewCost,
    Savings,
    DesiredExcessAir,
    DesiredCarbonDioxide,
    DesiredAirFreeCombustibles,
    // The emissions, which no page of the calculator holds: the gases an analyzer measured (ppm,
    // dry) and the reference oxygen, typed in the Emissions window, and what Calculate Efficiency
    // and Calculate Annual Fuel Cost work out from them.
    CarbonMonoxide,
    NitricOxide,
    NitrogenDioxide,
    NitrogenOxides,
    SulfurDioxide,
    ReferenceOxygen,
    EfficiencyBasis,
    CarbonMonoxideSource,
    AirRatio,
    FlueGasLoss,
    NetEfficiency,
    CoAtReference,
    CoMgPerM3,
    CoLbPerMMBtu,
    NoxAtReference,
    NoxMgPerM3,
    NoxLbPerMMBtu,
    So2AtReference,
    So2MgPerM3,
    So2LbPerMMBtu,
    FlueGasLossLimit,
    FlueGasLossWithinLimit,
};
inline constexpr int kTextCount = static_cast<int>(Text::FlueGasLossWithinLimit) + 1;
// The texts of the calculator's four pages come first; the emissions' texts after them.
inline constexpr int kPageTextCount = static_cast<int>(Text::DesiredAirFreeCombustibles) + 1;
inline constexpr bool onCalculatorPages(Text text)
{
    return static_cast<int>(text) < kPageTextCount;
}
// The gas fields, in the order the Emissions window lists them.
inline constexpr std::array<Text, 5> kGasTexts = {Text::CarbonMonoxide, Text::NitricOxide, Text::NitrogenDioxide,
                                                  Text::NitrogenOxides, Text::SulfurDioxide};
// How the efficiency of the pages stands: on the fuel's higher heating value.
inline constexpr const char* kEfficiencyBasisText = "Gross (higher heating value)";
// Where the CO of the emissions comes from: its own field, or the combustibles in ppm when it is empty.
inline constexpr const char* kCoMeasuredText = "Measured";
inline constexpr const char* kCoFromCombustiblesText = "Combustibles (PPM)";
// The flue gas loss and net efficiency for a fuel the loss's formula has no coefficients for.
inline constexpr const char* kNotApplicableText = "Not applicable";

// Every selector of the calculator's pages, named as its control is.
enum class Choice {
    FuelType,
    TempUnits,
    OxygenBasis,
    CombustibleSelector,
    RatingUnits,
    OperationUnits,
    DesiredOxygenBasis,
    DesiredCombustibleSelector,
};
inline constexpr int kChoiceCount = static_cast<int>(Choice::DesiredCombustibleSelector) + 1;

// The control's object name: "FlueGasTemperature", "TempUnits".
const char* nameOf(Text text);
const char* nameOf(Choice choice);

// What a selector holds: the index of its item, or -1 when its typed text names none of them, and
// the text it shows.
struct Selection {
    int index = -1;
    std::string shown;
};

// A field whose text a check replaced: its caption, what was typed and what it holds now; for a
// conversion to other units, the unit of each ("Degrees F", "Degrees C").
struct CheckNote {
    std::string caption;
    std::string typed;
    std::string now;
    CheckOutcome outcome;
    std::string typedUnit{};
    std::string nowUnit{};
};

// A conversion as a person reads it, each value with its unit:
// "Flue Gas Temperature: 420 Degrees F is now 215.6 Degrees C".
std::string conversionLine(const CheckNote& note);

// What one step of the calculator did: the texts and selectors it wrote, in the order it wrote them
// (a front end shows these and nothing else), the fields its checks replaced, and the message of
// the error that stopped it. A step that fails keeps what it wrote before the error.
struct Outcome {
    std::vector<Text> texts;
    std::vector<Choice> choices;
    std::vector<CheckNote> notes;
    std::optional<std::string> error;

    bool wrote(Text text) const;
};

// The three calculations a user runs, each on its own page.
enum class Calculation { Efficiency, AnnualFuelCost, WhatIf };
inline constexpr int kCalculationCount = static_cast<int>(Calculation::WhatIf) + 1;

// What one run of a calculation read and wrote: every text and selection it read, as it stood when
// read (the readings, the boiler data, and the unit and copied texts its results are shown with),
// and every text it wrote, as written, each in order and once; and its error, when it stopped.
// Results and the inputs they came from belong together only as recorded here: the pages keep their
// fields as the user leaves them, and a later step may change a field without recalculating.
struct CalculationRecord {
    std::vector<std::pair<Text, std::string>> textsRead;
    std::vector<std::pair<Choice, Selection>> choicesRead;
    std::vector<std::pair<Text, std::string>> textsWritten;
    // The values the number results were written from, before their rounding to the shown digits.
    std::vector<std::pair<Text, calc::Extended>> exactWritten;
    std::optional<std::string> error;

    // The text or selection as read, or as written; nullptr when the run did not read or write it.
    const std::string* read(Text text) const;
    const Selection* read(Choice choice) const;
    const std::string* written(Text text) const;
    // The value a number result was written from; nullptr for a text that is no calculated number.
    const calc::Extended* exact(Text text) const;
    // Whether the run wrote any result at all (a run that stopped at its first field wrote none).
    bool wroteResults() const { return !textsWritten.empty(); }
};

// The calculator: its pages' texts and selectors, the two values it keeps besides them, and the
// steps a user runs. The pages pass results to each other as texts, and a step reads a text as a
// number at the moment it needs it, so a result is read back as it is shown (the costs come from the
// efficiency with one decimal) and the first bad text in reading order is the one reported.
class Calculator {
public:
    // A fresh window's texts and selections, numbers written in the given format, the boiler data
    // in the given units.
    explicit Calculator(NumberFormat format = {}, Units units = {});

    // The locale's number format, with the chosen currency's symbol in its currency forms.
    const NumberFormat& format() const { return m_format; }
    // The format from now on, for a front end whose user changed their locale's settings.
    void setFormat(NumberFormat format);

    const Units& units() const { return m_units; }
    // A user's change of units: every input with a unit is converted to the new units (the notes
    // say which), the selectors take the matching items, the unit labels follow, and the
    // calculations that had run run again, in the order a user runs them, so that every result
    // stands under the unit it is in. The desired readings of the What If page stay as they are.
    Outcome switchUnits(const Units& units);

    // The currency chosen for the money texts, or nullptr for the locale's own.
    const Currency* currency() const { return m_currency; }
    // Takes a currency without running anything, for a calculator not yet calculated.
    void setCurrency(const Currency* currency);
    // A user's change of currency: nothing is converted, and the calculations that had run run
    // again so that every money text is in it.
    Outcome switchCurrency(const Currency* currency);
    // The price field's caption and the fixed zero savings beside the current costs, in the chosen
    // currency or else the locale's: "Fuel Cost ($)" and "$0.00" under US settings, "Fuel Cost (€)"
    // and "0,00 €" under German ones.
    std::string priceCaption() const;
    std::string zeroSavingsText() const;

    const std::string& text(Text text) const;
    void setText(Text text, std::string value);
    const Selection& selection(Choice choice) const;
    // The items of a selector under the current units, in the order of their indexes.
    const std::vector<const char*>& itemsOf(Choice choice) const;
    // Chooses an item by its index; an index that names no item leaves the selector with none.
    void select(Choice choice, int index);
    // Takes a selector's state as a front end shows it, typed text and all.
    void setSelection(Choice choice, Selection selection);

    // Whether the air-free figure shows beside the efficiency (Efficiency) or the new efficiency
    // (NewEfficiency): only for combustibles in ppm.
    bool airFreeShown(Text efficiency) const;

    // Whether the combustion air temperature is other than the default text of its unit, so that
    // the efficiency takes it into account.
    bool airTemperatureSet() const;

    // Whether a front end reports the emissions and the efficiency's basis for a reading without
    // gases as well: the command line's emission options set it; a reading with a gas reports them
    // anyway. sayBasis: the efficiency's basis is reported with every reading (the window).
    bool reportEmissions = false;
    bool sayBasis = false;
    // Whether the emissions are reported: reportEmissions, or a gas measured.
    bool emissionsReported() const;

    // Set by Calculate Efficiency, even when it fails; Calc What If needs it.
    bool efficiencyCalculated = false;
    // The annual cost of the last Calculate Annual Fuel Cost, stored: the savings are against it.
    calc::Extended currentAnnualCost = 0;

    // Leaving a field or a selector: its check, which replaces an empty text by the default and a
    // number beyond a bound by the bound, and stops at a text that is not a number.
    Outcome leaveFlueGasTemperature();
    Outcome leaveTempUnits();
    Outcome leavePercentOxygen();
    Outcome leavePercentCombustibles();
    Outcome leaveDesiredOxygen();
    Outcome leaveDesiredCombustibles();
    Outcome leaveCombustionAirTemperature();
    // A gas field (one of kGasTexts): empty stays empty, below 0 becomes 0.
    Outcome leaveGas(Text gas);
    // The reference oxygen: empty becomes the fuel's, kept within 0 to 20.
    Outcome leaveReferenceOxygen();

    // A selector the user changed.
    Outcome changeFuelType();            // the price and consumption units of the fuel
    Outcome changeCombustibleSelector(); // re-bounds the combustibles; the What If unit follows
    Outcome changeOxygenBasis();         // the What If oxygen basis follows
    Outcome changeTempUnits();           // the air temperature's text is converted to the new unit

    // The three calculations.
    Outcome calculateEfficiency();     // copied on to the Fuel Cost and What If pages
    Outcome calculateAnnualFuelCost(); // with the efficiency as shown; copied on to the What If page
    Outcome calculateWhatIf();         // the new efficiency, fuel, cost and savings

    // Clear Form: empties the readings, the boiler rating and hours; the results stay. Each unit
    // selector takes the first item of the units' list (the temperature the units' own unit).
    Outcome clearForm();
    // Clear Form under other units, taken without converting anything: for a form that is about to
    // be filled in those units (a kept reading opened).
    Outcome clearForm(const Units& units);

    // What the last run of a calculation read and wrote, or nullptr before its first run. Clear Form
    // and the fields' changes leave it: it is what the results on the page came from.
    const CalculationRecord* lastRun(Calculation calculation) const;
    // The texts and selections the last run read that no longer hold what it read, in the order it
    // read them; a text typed back as it was counts as unchanged.
    std::vector<Text> textsChangedSince(Calculation calculation) const;
    std::vector<Choice> choicesChangedSince(Calculation calculation) const;
    // Whether any calculation has written a result yet.
    bool anyResults() const;

private:
    class Step;

    std::string& textRef(Text text);
    // The unit labels of the fuel under the current units.
    void writeFuelUnits(Step& step);
    // Runs again, in the order a user runs them, the calculations that had run.
    void recalculate(Outcome& outcome);
    Selection& selectionRef(Choice choice);
    // Runs a calculation's step and keeps what it read and wrote as the calculation's last run.
    template <typename Action> Outcome calculate(Calculation calculation, Action action);

    NumberFormat m_localeFormat;
    NumberFormat m_format;
    Units m_units;
    const Currency* m_currency = nullptr;
    std::array<std::string, kTextCount> m_texts;
    std::array<Selection, kChoiceCount> m_selections;
    bool m_airFreeShown = true;
    bool m_desiredAirFreeShown = true;
    // The unit the air temperature's text is in and shown with: the temperature unit it was last
    // converted to, so that a selector set without a user's change cannot reinterpret it.
    calc::TemperatureUnit m_airUnit = calc::TemperatureUnit::DegreesF;
    std::array<std::optional<CalculationRecord>, kCalculationCount> m_lastRuns;
    // What the last changes of units converted: a field's text as typed, in the units it was typed
    // in (and for the rating, with its item), and as converted, so that going back restores it.
    struct Conversion {
        Text field;
        std::string typed;
        std::string converted;
        Units from;
        int index;
    };
    std::vector<Conversion> m_conversions;
};

} // namespace model
