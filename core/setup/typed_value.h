#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// What became of a text typed into a number or time field when its dialog took it. A typed value
// is never dropped or replaced without a word: one that cannot be read keeps the dialog on its
// field with a message, one outside the field's range is kept as the nearest value the field
// holds and its hint says so.
enum class TTypedTake {
    Taken,       // read and held as typed
    Unreadable,  // no number or time at all: the field keeps its value and the typed text stays
    Kept,        // outside the field's range, or between the steps its device holds: the field
                 // holds the nearest value it can
};

// The outcome of taking one typed field, with its words for the user: the message of an
// unreadable text, or the hint of a kept one.
struct TTypedOutcome {
    TTypedOutcome() = default;
    TTypedOutcome(TTypedTake take, std::string text, std::string shown = {})
        : Take(take), Text(std::move(text)), Shown(std::move(shown)) {}

    TTypedTake Take = TTypedTake::Taken;
    std::string Text;
    // Kept: the value the field holds now, as the field shows it.
    std::string Shown;

    bool Read() const { return Take != TTypedTake::Unreadable; }
};

// A count typed into a field that holds min..max: the nearest count the field holds, and
// whether it differs from the typed one.
struct TFittedCount {
    int64_t Count = 0;
    bool Kept = false;
};
TFittedCount FitTypedCount(int64_t count, int64_t min, int64_t max);

// The outcome of a text that is no time ("Base/Config/TimeNotRead") or no number
// ("Base/Config/NumberNotRead").
TTypedOutcome TypedNotRead(std::string_view typed, bool time);
// The outcome of a text outside its field's range: the field's range and the value it keeps, each
// as the field shows it.
TTypedOutcome TypedKept(std::string_view typed, std::string_view minText, std::string_view maxText,
                        std::string_view keptText);

// A field whose device holds its values in steps (a light as a device float, a time as a code of
// the time table, a percentage in halves) reads a number from a text with this: the text typed and
// the text the field shows once it took it. False when the text holds no number.
using TTypedStepRead = std::function<bool(std::string_view text, double& value)>;
// The readers of such fields: a number in the user's locale, a duration ("90", "1:30", "10 s").
bool TypedStepNumber(std::string_view text, double& value);
bool TypedStepSeconds(std::string_view text, double& seconds);

// The step rule. A text taken as typed (`taken`) that its field now shows as another number
// (`shown`) was kept at the step its device holds: said as kept, naming that step. A number typed
// on a step, a text either side cannot read, or an outcome not taken as typed stays as it is.
TTypedOutcome TypedOnStep(const TTypedOutcome& taken, std::string_view typed, std::string_view shown,
                          const TTypedStepRead& read);
