/*
 * Keeps the phone book and the recent numbers in QSettings keys under "Communication/". Entries
 * are read from index 0 upward until the first index without a Name key, so every write keeps the
 * indices dense. Adding appends at the count, deleting shifts later entries down and removes the
 * last keys, and replacing writes all entries and removes the leftover tail. Recent numbers live
 * in fixed slots: RecentNumbersAfter reorders the list in memory, and WriteRecentNumbers stores
 * it.
 */
#include "link/PhoneBook.h"

namespace vexa {

namespace {

const QString Section = QStringLiteral("Communication/");
// Returned as the name when the entry's Name key is missing.
const QString MissingName = QStringLiteral("E R R O R !");

QString NameKey(int index)
{
    return Section + QStringLiteral("Name%1").arg(index);
}

QString NumberKey(int index)
{
    return Section + QStringLiteral("Number%1").arg(index);
}

} // namespace

std::vector<TPhoneEntry> ReadPhoneBook(QSettings& settings)
{
    std::vector<TPhoneEntry> entries;
    // A gap ends the book: with only Name0, Name1 and Name3 present, two entries are read.
    for (int i = 0; settings.contains(NameKey(i)); ++i)
        entries.push_back(ReadPhoneEntry(settings, i));
    return entries;
}

QStringList PhoneBookNames(QSettings& settings)
{
    QStringList names;
    for (const TPhoneEntry& entry : ReadPhoneBook(settings))
        names << entry.Name;
    return names;
}

TPhoneEntry ReadPhoneEntry(QSettings& settings, int index)
{
    // A missing number yields an empty string.
    return {settings.value(NameKey(index), MissingName).toString(), settings.value(NumberKey(index)).toString()};
}

void WritePhoneEntry(QSettings& settings, int index, const TPhoneEntry& entry)
{
    settings.setValue(NameKey(index), entry.Name);
    settings.setValue(NumberKey(index), entry.Number);
}

int AddPhoneEntry(QSettings& settings)
{
    // The new index is the current count, e.g. with 3 entries the new one is written to
    // Name3/Number3.
    const int index = static_cast<int>(ReadPhoneBook(settings).size());
    WritePhoneEntry(settings, index, {QStringLiteral("New entry"), QString()});
    return index;
}

void DeletePhoneEntry(QSettings& settings, int index)
{
    const int count = static_cast<int>(ReadPhoneBook(settings).size());
    // An index outside the book does nothing.
    if (index < 0 || index >= count)
        return;
    // Each later entry is copied one down: deleting 1 of 4 copies 2 to 1 and 3 to 2, then removes
    // index 3's keys.
    for (int k = index; k + 1 < count; ++k)
        WritePhoneEntry(settings, k, ReadPhoneEntry(settings, k + 1));
    settings.remove(NameKey(count - 1));
    settings.remove(NumberKey(count - 1));
}

void ReplacePhoneBook(QSettings& settings, const std::vector<TPhoneEntry>& entries)
{
    // The old count is read before writing, so keys past the new size can be removed and a shorter
    // book leaves no stale entries readable.
    const int old = static_cast<int>(ReadPhoneBook(settings).size());
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        WritePhoneEntry(settings, i, entries[static_cast<size_t>(i)]);
    for (int i = static_cast<int>(entries.size()); i < old; ++i) {
        settings.remove(NameKey(i));
        settings.remove(NumberKey(i));
    }
}

QStringList ReadRecentNumbers(QSettings& settings)
{
    QStringList recent;
    for (int i = 0; i < RecentNumberCount; ++i) {
        // Empty or missing slots are skipped, so the list has no holes and may be shorter than
        // RecentNumberCount.
        const QString number = settings.value(Section + QStringLiteral("No%1").arg(i)).toString();
        if (!number.isEmpty())
            recent << number;
    }
    return recent;
}

QStringList RecentNumbersAfter(const QStringList& recent, int selectedIndex, const QString& text)
{
    QStringList after = recent;
    // A valid selection moves that number to the front; otherwise a typed text already listed
    // moves; only a new non-empty text is prepended. E.g. ["A","B","C"], -1, "C" gives
    // ["C","A","B"].
    if (selectedIndex >= 0 && selectedIndex < after.size())
        after.move(selectedIndex, 0);
    else if (const qsizetype found = after.indexOf(text); found >= 0)
        after.move(found, 0);
    else if (!text.isEmpty())
        after.prepend(text);
    // The oldest numbers are dropped from the end.
    while (after.size() > RecentNumberCount)
        after.removeLast();
    return after;
}

void WriteRecentNumbers(QSettings& settings, const QStringList& recent)
{
    for (int i = 0; i < RecentNumberCount; ++i)
        settings.setValue(Section + QStringLiteral("No%1").arg(i), i < recent.size() ? recent[i] : QString());
}

QString CompleteNumber(const QStringList& recent, const QString& typed)
{
    for (const QString& number : recent)
        if (number.startsWith(typed) && number.size() > typed.size())
            return number;
    return QString();
}

} // namespace vexa
