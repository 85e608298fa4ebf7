#pragma once
// A user for tests: records every message box and answers each from a script of
// modal results (the box's default button when the script has run out). It
// installs itself for its lifetime.

#include "model/UserInteraction.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class ScriptedUserInteraction : public vexa::UserInteraction {
public:
    struct Box {
        std::string Text;
        vexa::TMsgKind Kind;
        unsigned Buttons;
        int HelpContext;
    };

    ScriptedUserInteraction() { vexa::InstallUserInteraction(this); }
    ~ScriptedUserInteraction() override { vexa::InstallUserInteraction(nullptr); }
    ScriptedUserInteraction(const ScriptedUserInteraction&) = delete;
    ScriptedUserInteraction& operator=(const ScriptedUserInteraction&) = delete;

    int ShowMessageBox(const std::string& text, vexa::TMsgKind kind, unsigned buttons, int helpContext,
                       int defaultButton) override
    {
        boxes.push_back({text, kind, buttons, helpContext});
        if (answers.empty())
            return vexa::DefaultButtonResult(buttons, defaultButton);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Box& box : boxes)
            texts.push_back(box.Text);
        return texts;
    }

    // How many of the boxes shown say `part`.
    size_t CountSaying(std::string_view part) const
    {
        size_t count = 0;
        for (const Box& box : boxes)
            count += box.Text.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<Box> boxes;
    std::deque<int> answers;
    int busyDepth = 0;
};
