// The application's exception display: a message box with the text of an error that
// escaped a window handler.
#pragma once

#include <exception>
#include <utility>

void showException(const std::exception& error);
// Anything that is not a std::exception: the message is empty.
void showUnknownException();

// Runs a handler and shows any exception that escapes it. Qt cannot carry an exception
// through its signal dispatch, so every handler connection goes through here.
template <class Handler> void runHandler(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showUnknownException();
    }
}
