#pragma once
// The captions of a tab set. Every change keeps the set's selected index
// pointing at a caption and repaints the set; none fires the change events.

#include <QString>
#include <QStringList>

namespace vexa {

class THVTabSet;

class TTabList {
public:
    explicit TTabList(THVTabSet* tabSet) : FTabSet(tabSet) {}
    TTabList(const TTabList&) = delete;
    TTabList& operator=(const TTabList&) = delete;

    int Count() const { return int(FStrings.size()); }
    const QString& Strings(int index) const { return FStrings.at(index); }
    const QStringList& ToStringList() const { return FStrings; }
    int IndexOf(const QString& s) const { return int(FStrings.indexOf(s)); }

    int Add(const QString& s);
    void Insert(int index, const QString& s);
    void Put(int index, const QString& s);
    void Delete(int index);
    void Clear();
    // Adds many captions with one repaint.
    void AddStrings(const QStringList& strings);

private:
    friend class THVTabSet;
    THVTabSet* FTabSet;
    QStringList FStrings;
};

} // namespace vexa
