#pragma once
// The text of the failure of type E that a call raises, so a test can compare
// the whole message the user would see.

#include <functional>
#include <string>

template <typename E>
std::string FailureText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const E& e) {
        return e.what();
    }
    return "(no failure)";
}
