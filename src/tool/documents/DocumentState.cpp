#include "tool/documents/DocumentState.h"

#include "model/AbsoluteFileName.h"
#include "tool/documents/DocumentFiles.h"

#include <algorithm>
#include <utility>

namespace vexa {

TDocumentState::TDocumentState(std::vector<std::string> history) : history_(std::move(history))
{
    if (history_.size() > MaxHistoryEntries)
        history_.resize(MaxHistoryEntries);
}

void TDocumentState::PutInFront(const std::string& fileName)
{
    if (history_.size() > MaxHistoryEntries - 1)
        history_.resize(MaxHistoryEntries - 1);
    history_.insert(history_.begin(), fileName);
}

void TDocumentState::Enter(uint8_t kind, const std::string& name)
{
    // A document saved again under its own name stays out of the history, and
    // costs it no entry.
    const bool sameFile = (kind == dkApplicationFile || kind == dkGraphFile) && SameFileText(name, name_);
    if (FromFile() && !sameFile)
        PutInFront(name_);
    switch (kind) {
    case dkApplicationFile:
    case dkGraphFile:
        kind_ = kind;
        name_ = name;
        break;
    case dkNoFile:
        kind_ = kind;
        name_ = NoNameFileName;
        break;
    default:
        kind_ = dkEmpty;
        name_ = NoNameFileName;
        break;
    }
    if (FromFile())
        RemoveFromHistory(name_);
    else
        std::erase_if(history_, [&](const std::string& entry) { return SameFileText(entry, name_); });
}

void TDocumentState::RemoveFromHistory(const std::string& fileName)
{
    // An entry of older settings may name the file relative to the folder the
    // program runs in.
    std::erase_if(history_, [&](const std::string& entry) { return SameAbsoluteFileName(entry, fileName); });
}

std::vector<std::string> TDocumentState::HistoryForExit() const
{
    TDocumentState atExit(history_);
    if (FromFile())
        atExit.PutInFront(name_);
    return atExit.history_;
}

std::string DocumentCaption(const std::string& title, const std::string& documentName)
{
    return title + " - " + documentName;
}

} // namespace vexa
