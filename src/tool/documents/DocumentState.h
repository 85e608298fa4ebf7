#pragma once
// Which document the tool holds: its kind, its name and the recent files.
//
//   kind 0   an empty or new application           name "NoName.idt"
//   kind 1   an application without a file (received from the master, or
//            whose graph log was cleared)            name "NoName.idt"
//   kind 2   an application file, or an application opened from an
//            error/event log file                    the file's absolute name
//   kind 3   a graph-log file                        the file's absolute name
//   kind 255 before the first document is made current
//
// The history holds at most four file names, most recent first, and never the
// current document: a document that came from a file (kind 2 or 3) goes in
// front when another one replaces it.

#include <cstdint>
#include <string>
#include <vector>

namespace vexa {

inline constexpr uint8_t dkEmpty = 0;
inline constexpr uint8_t dkNoFile = 1;
inline constexpr uint8_t dkApplicationFile = 2;
inline constexpr uint8_t dkGraphFile = 3;
inline constexpr uint8_t dkNone = 255;

inline constexpr size_t MaxHistoryEntries = 4;

class TDocumentState {
public:
    explicit TDocumentState(std::vector<std::string> history = {});

    uint8_t Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    const std::vector<std::string>& History() const { return history_; }
    // Kinds 2 and 3: the document is a file on disk.
    bool FromFile() const { return kind_ == dkApplicationFile || kind_ == dkGraphFile; }

    // Makes a document current. A previous document from a file goes in front
    // of the history (which keeps four entries); a kind outside 0-3 becomes 0;
    // kinds 0 and 1 are named "NoName.idt"; the new name leaves the history.
    void Enter(uint8_t kind, const std::string& name);
    // Takes every entry naming the file out of the history (letter case
    // ignored; a relative entry names the file in the current folder).
    void RemoveFromHistory(const std::string& fileName);
    // The history written at exit: the current document from a file in front.
    std::vector<std::string> HistoryForExit() const;

private:
    void PutInFront(const std::string& fileName);

    uint8_t kind_ = dkNone;
    std::string name_;
    std::vector<std::string> history_;
};

// The window caption: the program title, " - " and the document name.
std::string DocumentCaption(const std::string& title, const std::string& documentName);

} // namespace vexa
