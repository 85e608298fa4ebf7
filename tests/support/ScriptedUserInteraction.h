#pragma once
// A user who answers from a script: message boxes and code dialogs take their
// answers from queues (the default button, or Cancel for a code dialog, once a
// queue is empty) and every question is recorded for the test to inspect.
// Installed for its lifetime.

#include "model/UserInteraction.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class ScriptedUserInteraction : public vexa::UserInteraction {
public:
    struct Box {
        std::string Text;
        vexa::TMsgKind Kind;
        unsigned Buttons;
    };

    ScriptedUserInteraction() { vexa::InstallUserInteraction(this); }
    ~ScriptedUserInteraction() override { vexa::InstallUserInteraction(nullptr); }
    ScriptedUserInteraction(const ScriptedUserInteraction&) = delete;
    ScriptedUserInteraction& operator=(const ScriptedUserInteraction&) = delete;

    int ShowMessageBox(const std::string& text, vexa::TMsgKind kind, unsigned buttons, int,
                       int defaultButton) override
    {
        Boxes.push_back({text, kind, buttons});
        if (BoxAnswers.empty())
            return vexa::DefaultButtonResult(buttons, defaultButton);
        const int answer = BoxAnswers.front();
        BoxAnswers.pop_front();
        return answer;
    }
    void SetBusy(bool busy) override { BusyDepth += busy ? 1 : -1; }

    int EnterAppCodeForTransform(const std::array<uint8_t, 16>& transform, int maxLength) override
    {
        AskedTransforms.push_back(transform);
        AskedMaxLength = maxLength;
        return NextCodeAnswer();
    }
    int EnterAppCodeForCode(const std::string& code) override
    {
        AskedCodes.push_back(code);
        return NextCodeAnswer();
    }

    std::deque<int> BoxAnswers;
    std::deque<int> CodeAnswers;
    std::vector<Box> Boxes;
    std::vector<std::array<uint8_t, 16>> AskedTransforms;
    std::vector<std::string> AskedCodes;
    int AskedMaxLength = 0;
    int BusyDepth = 0;

private:
    int NextCodeAnswer()
    {
        if (CodeAnswers.empty())
            return vexa::mrCancel;
        const int answer = CodeAnswers.front();
        CodeAnswers.pop_front();
        return answer;
    }
};
