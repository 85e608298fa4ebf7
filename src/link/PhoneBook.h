#pragma once
// The phone book and the recent numbers of the modem connection, kept in the
// "Communication" settings: entries Name<i>/Number<i> numbered from 0 without
// gaps (the first missing name ends the book), the ten most recent numbers in
// No0 .. No9 (most recent first, empty values ignored).

#include <QSettings>
#include <QString>
#include <QStringList>

#include <vector>

namespace vexa {

struct TPhoneEntry {
    QString Name;
    QString Number;
    bool operator==(const TPhoneEntry&) const = default;
};

// How many recent numbers are kept.
inline constexpr int RecentNumberCount = 10;

std::vector<TPhoneEntry> ReadPhoneBook(QSettings& settings);
QStringList PhoneBookNames(QSettings& settings);
// The entry's name ("E R R O R !" when missing) and number (empty when missing).
TPhoneEntry ReadPhoneEntry(QSettings& settings, int index);
void WritePhoneEntry(QSettings& settings, int index, const TPhoneEntry& entry);
// Appends "New entry" with an empty number; returns its index.
int AddPhoneEntry(QSettings& settings);
// Removes the entry: every later entry moves down by one, the last index's keys
// go away.
void DeletePhoneEntry(QSettings& settings, int index);
// Replaces the whole book.
void ReplacePhoneBook(QSettings& settings, const std::vector<TPhoneEntry>& entries);

QStringList ReadRecentNumbers(QSettings& settings);
// The recent numbers after a dial dialog closed with the combo's text and the
// index of the recent number selected (-1 when typed): the selected or typed
// number moves (or is inserted) at the top; at most ten are kept.
QStringList RecentNumbersAfter(const QStringList& recent, int selectedIndex, const QString& text);
void WriteRecentNumbers(QSettings& settings, const QStringList& recent);
// Completion of a typed text: the first recent number that begins with it and
// is longer; empty when none.
QString CompleteNumber(const QStringList& recent, const QString& typed);

} // namespace vexa
