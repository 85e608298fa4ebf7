#pragma once
// A user at the code dialog, for tests: answers each question from a script and
// records what was asked. It installs itself for its lifetime.

#include "model/AppCodeEntry.h"
#include "model/CodeTransform.h"
#include "model/MessageBoxTypes.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ScriptedAppCodeEntry : public vexa::AppCodeEntry {
public:
    struct Answer {
        int Result = vexa::mrCancel;
        std::string Typed;
    };

    ScriptedAppCodeEntry() { vexa::InstallAppCodeEntry(this); }
    ~ScriptedAppCodeEntry() override { vexa::InstallAppCodeEntry(nullptr); }
    ScriptedAppCodeEntry(const ScriptedAppCodeEntry&) = delete;
    ScriptedAppCodeEntry& operator=(const ScriptedAppCodeEntry&) = delete;

    int ExecuteForCode(const std::string& code) override
    {
        askedForCodes.push_back(code);
        return Next().Result;
    }
    int ExecuteForTransform(const vexa::TAppCodeTransform& transform) override
    {
        askedForTransforms.push_back(transform);
        return Next().Result;
    }
    int ExecuteAndGetTransform(vexa::TAppCodeTransform& transform, size_t) override
    {
        ++askedForAnyCode;
        const Answer answer = Next();
        transform = vexa::MakeCodeTransform(answer.Typed);
        return answer.Result;
    }

    // Answers in order; once they have run out every question is cancelled.
    std::deque<Answer> answers;
    // Called before each answer (a test may change the master meanwhile).
    std::function<void()> onAsk;
    std::vector<std::string> askedForCodes;
    std::vector<vexa::TAppCodeTransform> askedForTransforms;
    int askedForAnyCode = 0;

private:
    Answer Next()
    {
        if (onAsk)
            onAsk();
        if (answers.empty())
            return {};
        Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
