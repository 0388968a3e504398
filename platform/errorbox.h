#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace platform {

// The application's one error box: the message as plain text, under the program's title.
void showError(const QString& message);

// Tests read the messages instead of a modal box appearing. Passing an empty function restores
// the box.
using ErrorSink = std::function<void(const QString&)>;
void setErrorSinkForTesting(ErrorSink sink);

// A message that tells what the program did on the user's behalf (fields converted to other
// units), in the same plain text box with an information sign; tests read it through their sink.
void showInformation(const QString& message);
void setInformationSinkForTesting(ErrorSink sink);

// Runs an event handler; an error it throws is shown in the error box, and the handler has stopped
// where it failed. An empty handler does nothing. Returns false when it failed.
template <typename Handler> bool guarded(Handler&& handler)
{
    if constexpr (requires { static_cast<bool>(handler); }) {
        if (!handler)
            return true; // no handler bound to this event
    }
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        showError(QString::fromStdString(error.what()));
    } catch (...) {
        showError(QStringLiteral("An unexpected error occurred."));
    }
    return false;
}

} // namespace platform
